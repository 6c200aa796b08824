import type { AdminPermissionKey, User } from '../session/user';

export const AREAS = ['chatLogs', 'knowledgeBase', 'manageLeads', 'qna', 'tuneBot', 'appearance'] as const;
export type Area = (typeof AREAS)[number];

export type Action = 'view' | 'add' | 'edit' | 'delete';
export type ActionSet = Readonly<Record<Action, boolean>>;
export type AreaRights = Readonly<Record<Area, ActionSet>>;

export const FULL: ActionSet = { view: true, add: true, edit: true, delete: true };
export const VIEW_ONLY: ActionSet = { view: true, add: false, edit: false, delete: false };
export const NONE: ActionSet = { view: false, add: false, edit: false, delete: false };

/** One bot assigned to a team member, with what they may do per area. */
export interface AssignedChatbot {
  id: string;
  /** Area name → the actions given; anything malformed counts as not given. */
  permissions?: Record<string, unknown> | null;
}

/** Where a team member's assignments stand: loaded, still loading, or failed. */
export type Assignments = { status: 'loaded'; items: readonly AssignedChatbot[] } | { status: 'loading' | 'failed' };

function everyArea(set: ActionSet): AreaRights {
  return Object.fromEntries(AREAS.map((area) => [area, set])) as Record<Area, ActionSet>;
}

export const isTeamMember = (user: User | null): boolean => user?.type === 'TEAM_MEMBER';

function hasFullAccess(user: User | null): boolean {
  return user?.type === 'BUSINESS_OWNER' || user?.type === 'SUPER_ADMIN';
}

/** For an admin: no `adminPermissions` grants everything; a present object grants only keys set exactly true. */
function adminKeyGranted(user: User, key: AdminPermissionKey): boolean {
  const granted = user.adminPermissions;
  if (granted === undefined || granted === null) return true;
  return granted[key] === true;
}

export function adminCan(user: User | null, key: AdminPermissionKey): boolean {
  if (hasFullAccess(user)) return true;
  if (user?.type === 'ADMIN') return adminKeyGranted(user, key);
  return false;
}

/** View-only, with `view` switched off only by an explicit false and the rest switched on only by an explicit true. */
function overlayViewOnly(value: unknown): ActionSet {
  if (typeof value !== 'object' || value === null) return VIEW_ONLY;
  const given = value as Partial<Record<Action, unknown>>;
  return {
    view: given.view !== false,
    add: given.add === true,
    edit: given.edit === true,
    delete: given.delete === true,
  };
}

function teamMemberRights(assignments: Assignments, agentId: string | null): AreaRights {
  if (assignments.status !== 'loaded') return everyArea(NONE);
  const entry = assignments.items.find((item) => item.id === agentId) ?? assignments.items[0];
  const permissions = entry?.permissions;
  if (typeof permissions !== 'object' || permissions === null) return everyArea(NONE);
  return Object.fromEntries(AREAS.map((area) => [area, overlayViewOnly(permissions[area])])) as Record<Area, ActionSet>;
}

/** The user's rights in each area, for the active bot where assignments matter. */
export function areaRights(user: User | null, assignments: Assignments, agentId: string | null): AreaRights {
  if (hasFullAccess(user)) return everyArea(FULL);
  if (user?.type === 'ADMIN') {
    const grant = (key: AdminPermissionKey): ActionSet => (adminKeyGranted(user, key) ? FULL : VIEW_ONLY);
    return {
      chatLogs: grant('chatLogs'),
      knowledgeBase: grant('knowledgeBase'),
      qna: grant('knowledgeBase'),
      tuneBot: grant('configuration'),
      appearance: grant('configuration'),
      manageLeads: FULL,
    };
  }
  if (isTeamMember(user)) return teamMemberRights(assignments, agentId);
  return everyArea(NONE);
}
