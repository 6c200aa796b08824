import { useQuery } from '@tanstack/react-query';
import { useEffect, useMemo } from 'react';
import { useActiveBotStore } from '../activeBot/activeBotStore';
import { assignedChatbotsQuery, chatbotListQuery } from '../chatbots/api';
import { useSessionStore } from '../session/sessionStore';
import type { AdminPermissionKey } from '../session/user';
import { type Action, adminCan, type Area, areaRights, type Assignments, isTeamMember } from './rights';
import { allowedViews, guardView, leadFormOn, type ViewId } from './views';

export interface PermissionModel {
  isTeamMember: boolean;
  /** A team member's assignments are still loading. */
  loading: boolean;
  can: (area: Area, action: Action) => boolean;
  adminCan: (key: AdminPermissionKey) => boolean;
  allowedViews: ReadonlySet<ViewId>;
}

/** The shared chatbot list query ("chatbots"); every per-bot view and the permission model read it. */
export function useChatbotList(enabled = true) {
  return useQuery({ ...chatbotListQuery(), enabled });
}

/** The signed-in user's rights, recomputed when the user, the assignments, the bot list or the active bot change. */
export function usePermissions(): PermissionModel {
  const user = useSessionStore((state) => state.user);
  const authenticated = useSessionStore((state) => state.status === 'authenticated');
  const agentId = useActiveBotStore((state) => state.agentId);
  const member = isTeamMember(user);

  const assigned = useQuery({ ...assignedChatbotsQuery(), enabled: authenticated && member });
  const chatbots = useChatbotList(authenticated);

  // A failed background refetch leaves the query in error with the last data still
  // held: the rights stay as loaded. Only a first load that fails means no rights.
  const assignments: Assignments =
    assigned.data !== undefined
      ? { status: 'loaded', items: assigned.data }
      : { status: assigned.isError ? 'failed' : 'loading' };
  const loading = member && assignments.status === 'loading';

  return useMemo(() => {
    const rights = areaRights(user, assignments, agentId);
    return {
      isTeamMember: member,
      loading,
      can: (area: Area, action: Action) => rights[area][action],
      adminCan: (key: AdminPermissionKey) => adminCan(user, key),
      allowedViews: allowedViews(user, rights, leadFormOn(chatbots.data, agentId)),
    };
    // `assignments` is rebuilt every render; its inputs are the query's status and data.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [user, member, loading, agentId, assigned.status, assigned.data, chatbots.data]);
}

/** Moves the frame to the fallback view once the open view is no longer allowed. */
export function useViewGuard(view: ViewId, setView: (view: ViewId) => void, model: PermissionModel): void {
  const authenticated = useSessionStore((state) => state.status === 'authenticated');
  const next = guardView(view, model.allowedViews, { authenticated, loading: model.loading });
  useEffect(() => {
    if (next !== view) setView(next);
  }, [next, view, setView]);
}
