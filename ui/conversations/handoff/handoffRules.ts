import type { HandoffAnalytics, HandoffRequest, HandoffStatus } from './api';

export const STATE_LOOK: Record<HandoffStatus, { label: string; color: string }> = {
  PENDING: { label: 'Needs attention', color: '#DC6803' },
  IN_PROGRESS: { label: 'In progress', color: '#2970FF' },
  RESOLVED: { label: 'Resolved', color: '#039855' },
  CANCELLED: { label: 'Cancelled', color: '#667085' },
};

export const STATUS_FILTERS: { value: '' | HandoffStatus; label: string }[] = [
  { value: '', label: 'All' },
  { value: 'PENDING', label: 'Pending' },
  { value: 'IN_PROGRESS', label: 'In progress' },
  { value: 'RESOLVED', label: 'Resolved' },
  { value: 'CANCELLED', label: 'Cancelled' },
];

const GROUPS: { heading: string; states: HandoffStatus[] }[] = [
  { heading: 'NEEDS ATTENTION', states: ['PENDING'] },
  { heading: 'IN PROGRESS', states: ['IN_PROGRESS'] },
  { heading: 'CLOSED', states: ['RESOLVED', 'CANCELLED'] },
];

/** The list split by state in the server's order; empty groups are left out. */
export function groupHandoffs(requests: readonly HandoffRequest[]): { heading: string; requests: HandoffRequest[] }[] {
  return GROUPS.map((group) => ({
    heading: group.heading,
    requests: requests.filter((request) => group.states.includes(request.status)),
  })).filter((group) => group.requests.length > 0);
}

/** The selection to hold: the current one while it is listed, else the first request (none for an empty list). */
export function settleSelection(requests: readonly HandoffRequest[], selectedId: string | null): string | null {
  if (selectedId !== null && requests.some((request) => request.id === selectedId)) return selectedId;
  return requests[0]?.id ?? null;
}

export const ACTIVE_REFRESH_MS = 8000;
export const IDLE_REFRESH_MS = 20000;

/** The list reloads faster while the request in view is still open. */
export function listRefreshMs(selected: HandoffRequest | undefined): number {
  return selected?.status === 'PENDING' || selected?.status === 'IN_PROGRESS' ? ACTIVE_REFRESH_MS : IDLE_REFRESH_MS;
}

export function isOpen(status: HandoffStatus): boolean {
  return status === 'PENDING' || status === 'IN_PROGRESS';
}

export function handoffSubtitle(analytics: HandoffAnalytics | undefined): string {
  const counts = analytics?.byStatus;
  if (!counts) return 'Requests from visitors who asked for a human.';
  let text = `${counts.pending ?? 0} pending · ${counts.inProgress ?? 0} in progress · ${counts.resolved ?? 0} resolved`;
  const average = analytics.avgResponseTimeMinutes;
  if (typeof average === 'number' && Number.isFinite(average)) text += ` · avg response ${Math.round(average)}m`;
  return text;
}

export function requestTime(createdAt: string | undefined, locale?: string): string {
  if (createdAt === undefined || createdAt === '') return '–';
  const time = new Date(createdAt);
  if (Number.isNaN(time.getTime())) return '–';
  return time.toLocaleString(locale, { month: 'short', day: 'numeric', hour: 'numeric', minute: '2-digit' });
}

export function emptyListText(filtered: boolean): string {
  return `No handoff requests${filtered ? ' match your filters' : ' yet'}.`;
}

/** A field the visitor may have left empty or blank: the fallback shows instead. */
function filledOr(text: string | undefined, fallback: string): string {
  return text !== undefined && text.trim() !== '' ? text : fallback;
}

/** What a request shows for its visitor, as a list row and as the detail's heading and address. */
export function requestTexts(request: Pick<HandoffRequest, 'userName' | 'userEmail' | 'userMessage'>) {
  return {
    rowName: filledOr(request.userName, filledOr(request.userEmail, 'Visitor')),
    name: filledOr(request.userName, 'Visitor'),
    email: filledOr(request.userEmail, 'No email provided'),
    rowMessage: filledOr(request.userMessage, '—'),
    message: filledOr(request.userMessage, 'No message left.'),
  };
}
