import { parseAppearance } from '../chatbots/chatbot';
import { pickCurrentChatbot } from '../chatbots/currentBot';
import type { User } from '../session/user';
import { adminCan, type AreaRights, isTeamMember } from './rights';

export type ViewId =
  | 'managebots'
  | 'dashboard'
  | 'chat'
  | 'knowledge'
  | 'history'
  | 'handoff'
  | 'leads'
  | 'builder'
  | 'appearance'
  | 'deploy'
  | 'roi'
  | 'gaps'
  | 'botsettings'
  | 'phoneline'
  | 'aibuilder'
  | 'team'
  | 'billing'
  | 'account'
  | 'support'
  | 'settings';

/** Where the frame goes when the open view is no longer allowed; every signed-in user may open it. */
export const FALLBACK_VIEW: ViewId = 'chat';

/** Whether the current bot's widget collects leads; unreadable appearance counts as off. */
export function leadFormOn(
  chatbots: readonly { id: string; appearance?: string }[] | undefined,
  agentId: string | null,
): boolean {
  const chatbot = pickCurrentChatbot(chatbots, agentId);
  if (!chatbot) return false;
  return parseAppearance(chatbot.appearance)?.leadFormChecked === true;
}

/** The views the user may open, in a fixed order. */
export function allowedViews(user: User | null, rights: AreaRights, leadForm: boolean): ReadonlySet<ViewId> {
  const member = isTeamMember(user);
  const views: ViewId[] = ['chat', 'account', 'support', 'settings'];
  if (!member) views.push('managebots', 'dashboard', 'deploy', 'roi', 'phoneline');
  if (rights.chatLogs.view) views.push(...(member ? ['history' as const] : (['history', 'handoff'] as const)));
  if (leadForm && rights.manageLeads.view) views.push('leads');
  if (rights.knowledgeBase.view) views.push(...(member ? ['knowledge' as const] : (['knowledge', 'gaps'] as const)));
  if (rights.tuneBot.view) views.push(...(member ? ['builder' as const] : (['builder', 'botsettings'] as const)));
  if (rights.appearance.view) views.push('appearance');
  if (!member) {
    if (adminCan(user, 'chatbotCreation')) views.push('aibuilder');
    if (adminCan(user, 'teamManagement')) views.push('team');
    if (adminCan(user, 'billing')) views.push('billing');
  }
  return new Set(views);
}

/** The view to show: the current one, unless it stopped being allowed once everything it depends on has loaded. */
export function guardView(
  current: ViewId,
  allowed: ReadonlySet<ViewId>,
  state: { authenticated: boolean; loading: boolean },
): ViewId {
  if (!state.authenticated || state.loading || allowed.has(current)) return current;
  return FALLBACK_VIEW;
}
