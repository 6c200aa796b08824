import { QueryClient } from '@tanstack/react-query';

/**
 * How long an answer counts as fresh unless a query says otherwise. Views
 * mount and unmount as the user moves around the sidebar; at 0 every return to
 * a view would reload everything it shows. Thirty seconds keeps moving around
 * free while no figure is older than that on arrival, and every change the
 * user makes invalidates what it touches at once. Queries that poll or must
 * be live set their own.
 */
export const DEFAULT_STALE_TIME_MS = 30_000;

/**
 * The UI's one query cache. Keys are lists that begin with a name
 * (["conversations", chatbotId]), made by the key factories in each folder's
 * api.ts; one automatic retry, no refetch when the window regains focus.
 * While the backend is out of reach (core/connection) queries pause; when it
 * answers again every query on screen is fetched anew, fresh or not, since
 * anything may have changed meanwhile. A change the user asked for is not held
 * back until then: it fails at once and says so where it was asked.
 */
export const queryClient = new QueryClient({
  defaultOptions: {
    queries: {
      retry: 1,
      refetchOnWindowFocus: false,
      refetchOnReconnect: 'always',
      staleTime: DEFAULT_STALE_TIME_MS,
    },
    mutations: { networkMode: 'always' },
  },
});
