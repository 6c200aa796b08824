import type { BuilderMessage, BuilderMode, BuilderProposal } from './api';

export const MODES: readonly { value: BuilderMode; label: string }[] = [
  { value: 'create', label: 'Create' },
  { value: 'modify', label: 'Modify' },
  { value: 'optimize', label: 'Optimize' },
];

/** The run's messages, then the ones still on their way, without the service's own notes. */
export function shownMessages(
  run: readonly BuilderMessage[] | undefined,
  local: readonly BuilderMessage[],
): BuilderMessage[] {
  return [...(run ?? []), ...local].filter((message) => message.role !== 'SYSTEM');
}

export const isUserMessage = (message: BuilderMessage) => message.role === 'USER';

export function proposalTitle(proposal: BuilderProposal): string {
  if (proposal.title !== undefined && proposal.title !== '') return proposal.title;
  return proposal.mode === 'CREATE' ? 'New chatbot' : 'Changes';
}

export function proposalSummary(proposal: BuilderProposal): string {
  return proposal.plainLanguageSummary ?? proposal.summary ?? '—';
}

const STATUS_COLORS: Record<string, string> = {
  DRAFT: '#DC6803',
  APPLIED: '#039855',
  FAILED: '#D92D20',
};

/** The chip's colour; its background is the same at about 12% ("1f"). */
export function statusColor(status: string | undefined): string {
  return (status !== undefined ? STATUS_COLORS[status] : undefined) ?? '#667085';
}

export type ProposalAction = 'apply' | 'approve' | 'rollback';

/** The one thing a proposal can have done to it next, if any. */
export function proposalAction(proposal: BuilderProposal): ProposalAction | null {
  if (proposal.status === 'DRAFT') return proposal.approvalRequired === true ? 'approve' : 'apply';
  if (proposal.status === 'APPLIED') return 'rollback';
  return null;
}

export const ACTION_LABELS: Record<ProposalAction, string> = {
  apply: 'Apply',
  approve: 'Approve',
  rollback: 'Rollback',
};

export const ACTION_FAILURES: Record<ProposalAction, string> = {
  apply: 'Could not apply the proposal',
  approve: 'Approval failed',
  rollback: 'Rollback failed',
};
