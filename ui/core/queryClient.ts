import { QueryClient } from '@tanstack/react-query';

/**
 * The UI's one query cache. Keys are lists that begin with a name
 * (["conversations", chatbotId]); one automatic retry, no refetch when the
 * window regains focus.
 */
export const queryClient = new QueryClient({
  defaultOptions: {
    queries: { retry: 1, refetchOnWindowFocus: false },
  },
});
