import { useEffect, useMemo, useReducer } from 'react';
import { useActiveBotStore } from '../activeBot/activeBotStore';
import { type PermissionModel, useChatbotList } from '../permissions/usePermissions';
import type { ViewId } from '../permissions/views';
import type { User } from '../session/user';
import {
  readRememberedPlace,
  type RestoreStage,
  restoreStep,
  userStorageKey,
  writeRememberedPlace,
} from './rememberedPlace';

/**
 * Opens the view and bot this user had open last, when they are still there
 * and allowed, and from then on remembers every change. `navigated` tells
 * whether anything opened a view since sign-in (a conversation link, the
 * user), which then wins over the remembered place. Answers true while the
 * remembered place is still being brought back.
 */
export function useRememberedPlace(
  user: User | null,
  view: ViewId,
  setView: (view: ViewId) => void,
  permissions: PermissionModel,
  navigated: () => boolean,
  storage: Storage = window.localStorage,
): boolean {
  const userKey = user ? userStorageKey(user) : null;
  const saved = useMemo(() => (userKey ? readRememberedPlace(storage, userKey) : null), [storage, userKey]);
  const chatbots = useChatbotList();
  const agentId = useActiveBotStore((state) => state.agentId);
  // Each step acts on the bot store and the frame, outside this hook, and then moves on.
  const [stage, moveTo] = useReducer(
    (_current: RestoreStage, next: RestoreStage) => next,
    saved,
    (place): RestoreStage => (place ? { stage: 'bot' } : { stage: 'done' }),
  );
  const chatbotIds = useMemo(
    () => (chatbots.data ? chatbots.data.map((chatbot) => chatbot.id) : chatbots.isError ? [] : undefined),
    [chatbots.data, chatbots.isError],
  );

  useEffect(() => {
    const step = restoreStep(stage, saved, {
      navigated: navigated(),
      chatbotIds,
      agentId,
      allowedViews: permissions.allowedViews,
      permissionsLoading: permissions.loading,
    });
    if (step.setAgent !== undefined) useActiveBotStore.getState().setAgent(step.setAgent);
    if (step.setView !== undefined) setView(step.setView);
    if (step.next !== stage) moveTo(step.next);
  }, [stage, saved, navigated, chatbotIds, agentId, permissions.allowedViews, permissions.loading, setView]);

  useEffect(() => {
    if (stage.stage !== 'done' || userKey === null) return;
    writeRememberedPlace(storage, userKey, { view, agentId });
  }, [stage, view, agentId, userKey, storage]);
  return stage.stage !== 'done';
}
