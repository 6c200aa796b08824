import { type Action, type ActionSet, VIEW_ONLY } from '../core/permissions/rights';

/** The rows of the access editor, in order; `qna` is not shown and always mirrors the knowledge base. */
export const EDITOR_AREAS = [
  { area: 'chatLogs', label: 'Chat logs' },
  { area: 'knowledgeBase', label: 'Knowledge base' },
  { area: 'manageLeads', label: 'Manage leads' },
  { area: 'tuneBot', label: 'Tune bot' },
  { area: 'appearance', label: 'Appearance' },
] as const;
export type EditorArea = (typeof EDITOR_AREAS)[number]['area'];

export const ACTIONS: readonly { action: Action; label: string }[] = [
  { action: 'view', label: 'View' },
  { action: 'add', label: 'Add' },
  { action: 'edit', label: 'Edit' },
  { action: 'delete', label: 'Delete' },
];

export type AgentAccess = Record<EditorArea | 'qna', ActionSet>;
/** Chatbot id → its rights, in the order the bots were enabled. */
export type AccessMap = ReadonlyMap<string, AgentAccess>;

export interface AssignedBot {
  id: string;
  name: string;
  permissions?: Record<string, unknown> | null;
}

export interface StaffMember {
  id: string;
  name?: string;
  email: string;
  createdAt?: string;
  seatState?: string;
  daysUntilDeletion?: number;
  assignedBots?: AssignedBot[];
}

function withQnaMirrored(access: Omit<AgentAccess, 'qna'> & Partial<Pick<AgentAccess, 'qna'>>): AgentAccess {
  return { ...access, qna: { ...access.knowledgeBase } };
}

export function defaultAccess(): AgentAccess {
  return withQnaMirrored({
    chatLogs: VIEW_ONLY,
    knowledgeBase: VIEW_ONLY,
    manageLeads: VIEW_ONLY,
    tuneBot: VIEW_ONLY,
    appearance: VIEW_ONLY,
  });
}

/** Stored rights overlaid on view-only: `view` off only when stored false, the rest on only when stored true. */
function overlay(value: unknown): ActionSet {
  const given = typeof value === 'object' && value !== null ? (value as Partial<Record<Action, unknown>>) : {};
  return {
    view: given.view !== false,
    add: given.add === true,
    edit: given.edit === true,
    delete: given.delete === true,
  };
}

/** The editor's starting point for a member: each assigned bot with its stored rights. */
export function accessOfMember(member: StaffMember | null): AccessMap {
  const map = new Map<string, AgentAccess>();
  for (const bot of member?.assignedBots ?? []) {
    const stored = bot.permissions ?? {};
    map.set(
      bot.id,
      withQnaMirrored({
        chatLogs: overlay(stored.chatLogs),
        knowledgeBase: overlay(stored.knowledgeBase),
        manageLeads: overlay(stored.manageLeads),
        tuneBot: overlay(stored.tuneBot),
        appearance: overlay(stored.appearance),
      }),
    );
  }
  return map;
}

export function toggleChatbot(access: AccessMap, chatbotId: string): AccessMap {
  const next = new Map(access);
  if (next.has(chatbotId)) next.delete(chatbotId);
  else next.set(chatbotId, defaultAccess());
  return next;
}

const anyOn = (set: ActionSet) => set.view || set.add || set.edit || set.delete;
export const areaTicked = anyOn;

function changeArea(access: AccessMap, chatbotId: string, area: EditorArea, change: (set: ActionSet) => ActionSet) {
  const current = access.get(chatbotId);
  if (current === undefined) return access;
  const next = new Map(access);
  next.set(chatbotId, withQnaMirrored({ ...current, [area]: change(current[area]) }));
  return next;
}

/** The row's box: all four off when any was on, else all four on. */
export function toggleArea(access: AccessMap, chatbotId: string, area: EditorArea): AccessMap {
  return changeArea(access, chatbotId, area, (set) => {
    const on = !anyOn(set);
    return { view: on, add: on, edit: on, delete: on };
  });
}

export function toggleAction(access: AccessMap, chatbotId: string, area: EditorArea, action: Action): AccessMap {
  return changeArea(access, chatbotId, area, (set) => ({ ...set, [action]: !set[action] }));
}

/** What the invitation and the change of access send: the enabled bots and each one's six areas. */
export function accessPayload(access: AccessMap) {
  return {
    chatbotIds: [...access.keys()],
    permissions: Object.fromEntries(
      [...access].map(([id, rights]) => [id, { ...rights, qna: { ...rights.knowledgeBase } }]),
    ),
  };
}

/** "No agents assigned", the one name, or the first name and how many more. */
export function assignedSummary(bots: readonly AssignedBot[] | undefined): string {
  const list = bots ?? [];
  const [first] = list;
  if (first === undefined) return 'No agents assigned';
  return list.length === 1 ? first.name : `${first.name} +${list.length - 1} more`;
}

export const isFrozen = (member: StaffMember) => member.seatState === 'frozen';

/** The header box: ticked when some member can be selected and every such member is. */
export function allSelected(members: readonly StaffMember[], selected: readonly string[]): boolean {
  const selectable = members.filter((member) => !isFrozen(member));
  return selectable.length > 0 && selectable.every((member) => selected.includes(member.id));
}

/** Clicking the header box: none when all were selected, else every member that is not frozen. */
export function toggleAll(members: readonly StaffMember[], selected: readonly string[]): string[] {
  return allSelected(members, selected) ? [] : members.filter((member) => !isFrozen(member)).map((member) => member.id);
}

/** "MMM D, YYYY" in United States English, "—" when missing or unreadable. */
export function staffDate(text: string | undefined): string {
  const date = text === undefined ? Number.NaN : Date.parse(text);
  if (Number.isNaN(date)) return '—';
  return new Date(date).toLocaleDateString('en-US', { month: 'short', day: 'numeric', year: 'numeric' });
}
