import { lazy } from 'react';
import type { FrameView, FrameViewProps, SidebarSection } from '../core/frame/viewRegistry';
import type { ViewId } from '../core/permissions/views';
import * as icons from './viewIcons';

type Loader = () => Promise<{ default: React.ComponentType<FrameViewProps> }>;

function view(
  id: ViewId,
  label: string,
  load: Loader,
  place: { section?: SidebarSection; icon?: () => React.JSX.Element } = {},
): FrameView {
  return {
    id,
    label,
    sidebar: place.icon !== undefined,
    section: place.section,
    icon: place.icon,
    Component: lazy(load),
  };
}

/**
 * Every view of the window, lazily loaded, in sidebar order (the views without
 * an icon have no sidebar entry). A view still in the works points at the
 * shared placeholder.
 */
export const viewRegistry: readonly FrameView[] = [
  view('dashboard', 'Dashboard', () => import('./DashboardWithChat'), { section: null, icon: icons.DashboardIcon }),
  view('chat', 'Conversation', () => import('../conversations/chat/ChatView'), { section: null, icon: icons.ChatIcon }),
  view('knowledge', 'Knowledge', () => import('./KnowledgeView'), {
    section: 'KNOWLEDGE BASE',
    icon: icons.KnowledgeIcon,
  }),
  view('history', 'Chat logs', () => import('../conversations/history/HistoryView'), {
    section: 'INTERACTIONS',
    icon: icons.HistoryIcon,
  }),
  view('handoff', 'Handoff', () => import('../conversations/handoff/HandoffView'), {
    section: 'INTERACTIONS',
    icon: icons.HandoffIcon,
  }),
  view('leads', 'Leads', () => import('../conversations/leads/LeadsView'), {
    section: 'INTERACTIONS',
    icon: icons.LeadsIcon,
  }),
  view('builder', 'Tune bot', () => import('./BehaviorWithChat'), { section: 'BOT', icon: icons.TuneIcon }),
  view('appearance', 'Appearance', () => import('../appearance/AppearanceView'), {
    section: 'BOT',
    icon: icons.AppearanceIcon,
  }),
  view('deploy', 'Deploy', () => import('../deploy/DeployView'), { section: 'BOT', icon: icons.DeployIcon }),
  view('roi', 'ROI & Metrics', () => import('../analytics/roi/RoiView'), { section: 'BOT', icon: icons.RoiIcon }),
  view('gaps', 'Knowledge gaps', () => import('../knowledge/gaps/KnowledgeGapsView'), {
    section: 'BOT',
    icon: icons.GapsIcon,
  }),
  view('botsettings', 'Bot settings', () => import('../botsettings/BotSettingsView'), {
    section: 'BOT',
    icon: icons.BotSettingsIcon,
  }),
  view('phoneline', 'Phone line', () => import('./PhoneLineView'), { section: 'VOICE', icon: icons.PhoneIcon }),
  view('aibuilder', 'AI builder', () => import('../aibuilder/AiBuilderView'), {
    section: 'ADVANCED',
    icon: icons.AiBuilderIcon,
  }),
  // In the collapsed sidebar only; the expanded one reaches them through the account menu.
  view('team', 'Team', () => import('../team/TeamView'), { icon: icons.TeamIcon }),
  view('billing', 'Plans & Billing', () => import('../billing/BillingView'), { icon: icons.BillingIcon }),
  view('managebots', 'Manage Bots', () => import('../bots/ManageBotsView')),
  view('account', 'Account', () => import('../account/AccountView')),
  view('support', 'Support', () => import('../support/SupportView')),
  view('settings', 'Settings', () => import('../settings/SettingsView')),
];
