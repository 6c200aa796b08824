import type { ViewId } from '../permissions/views';

/** The view and bot a user had open last, kept per user on this machine (not secret). */
export interface RememberedPlace {
  view: string;
  agentId: string | null;
}

type ReadableStorage = Pick<Storage, 'getItem'>;
type WritableStorage = Pick<Storage, 'setItem'>;

export const rememberedPlaceKey = (userKey: string) => `palvinor-last-place-${userKey}`;

/** What a user is known by here: the record's id, else the e-mail address. */
export function userStorageKey(user: { id?: string; email?: string }): string | null {
  if (user.id !== undefined && user.id !== '') return user.id;
  return user.email !== undefined && user.email !== '' ? user.email : null;
}

export function readRememberedPlace(storage: ReadableStorage, userKey: string): RememberedPlace | null {
  try {
    const parsed: unknown = JSON.parse(storage.getItem(rememberedPlaceKey(userKey)) ?? 'null');
    if (typeof parsed !== 'object' || parsed === null) return null;
    const { view, agentId } = parsed as Record<string, unknown>;
    if (typeof view !== 'string') return null;
    return { view, agentId: typeof agentId === 'string' ? agentId : null };
  } catch {
    return null;
  }
}

export function writeRememberedPlace(storage: WritableStorage, userKey: string, place: RememberedPlace): void {
  try {
    storage.setItem(rememberedPlaceKey(userKey), JSON.stringify(place));
  } catch {
    // Without storage the next start opens the default view; nothing else depends on it.
  }
}

/**
 * Bringing the remembered place back after sign-in, one step at a time: first
 * the bot (once the bot list is in), then the view (once the rights computed
 * for that bot are in, since the bot decides some of them). Anything the user
 * or a conversation link opened before that wins, and nothing is restored.
 */
export type RestoreStage = { stage: 'bot' } | { stage: 'view'; agentId: string | null } | { stage: 'done' };

export interface RestoreFacts {
  /** Something (the user, a conversation link) opened a view since sign-in. */
  navigated: boolean;
  /** The ids of the user's bots; undefined while the list loads (a failed load gives none). */
  chatbotIds: readonly string[] | undefined;
  agentId: string | null;
  allowedViews: ReadonlySet<ViewId>;
  permissionsLoading: boolean;
}

export interface RestoreStep {
  next: RestoreStage;
  setAgent?: string;
  setView?: ViewId;
}

export function restoreStep(stage: RestoreStage, saved: RememberedPlace | null, facts: RestoreFacts): RestoreStep {
  if (stage.stage === 'done') return { next: stage };
  if (facts.navigated || saved === null) return { next: { stage: 'done' } };
  if (stage.stage === 'bot') {
    if (facts.chatbotIds === undefined) return { next: stage };
    const known = saved.agentId !== null && facts.chatbotIds.includes(saved.agentId);
    if (!known || saved.agentId === facts.agentId) return { next: { stage: 'view', agentId: facts.agentId } };
    return { next: { stage: 'view', agentId: saved.agentId }, setAgent: saved.agentId ?? undefined };
  }
  // Another bot chosen meanwhile is the user's choice, and it stands.
  if (facts.agentId !== stage.agentId) return { next: { stage: 'done' } };
  // The rights must be those of the restored bot, once they are known.
  if (facts.permissionsLoading) return { next: stage };
  const view = saved.view as ViewId;
  return facts.allowedViews.has(view) ? { next: { stage: 'done' }, setView: view } : { next: { stage: 'done' } };
}
