import { create } from 'zustand';
import { api, type ApiClient } from '../api/ApiClient';
import { tokenManager, type TokenManager } from '../auth/tokenManager';
import { chatbotListQuery } from '../chatbots/api';
import { markStartStep, START_MARKS } from '../perf/startMarks';
import { queryClient } from '../queryClient';
import { fetchCurrentUser } from './api';
import { pageStartsSignedOut } from './startState';
import type { User } from './user';

export type SessionStatus = 'loading' | 'guest' | 'authenticated';

export interface SessionState {
  status: SessionStatus;
  /** Set only while "authenticated". */
  user: User | null;
  /** The start-up check; every failure ends in "guest" without a message. */
  bootstrap: () => Promise<void>;
  /** Loads the user after a sign-in or a profile change; failures reach the caller. */
  onLoggedIn: () => Promise<void>;
  /** Fails, leaving the status as it was, when the native side cannot forget the session. */
  signOut: () => Promise<void>;
}

/**
 * `onStoredSession` runs once a stored session has given a token, before the
 * user is loaded: the first queries need only the token, so they need not
 * queue behind "/auth/me".
 */
export function createSessionStore(
  tokens: TokenManager,
  client: ApiClient,
  initialStatus: SessionStatus = 'loading',
  onStoredSession: () => void = () => undefined,
) {
  return create<SessionState>()((set) => ({
    status: initialStatus,
    user: null,
    bootstrap: async () => {
      let user: User | null = null;
      markStartStep(START_MARKS.sessionCheck);
      try {
        if (await tokens.bootstrap()) {
          markStartStep(START_MARKS.token);
          onStoredSession();
          user = await fetchCurrentUser(client);
          markStartStep(START_MARKS.user);
        }
      } catch {
        user = null;
      }
      set(user ? { status: 'authenticated', user } : { status: 'guest', user: null });
    },
    onLoggedIn: async () => {
      const user = await fetchCurrentUser(client);
      set({ status: 'authenticated', user });
    },
    signOut: async () => {
      await tokens.logout();
      set({ status: 'guest', user: null });
    },
  }));
}

// The first render must match the page it takes over, and zustand hands
// hydration the store's initial state.
// The chatbot list is what the frame's permissions and the first view read first.
export const useSessionStore = createSessionStore(
  tokenManager,
  api,
  pageStartsSignedOut() ? 'guest' : 'loading',
  () => {
    // A failure here is the list's own to show, when the frame asks for it.
    queryClient.query(chatbotListQuery()).catch(() => undefined);
  },
);
