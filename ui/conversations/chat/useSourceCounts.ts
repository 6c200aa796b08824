import { useQuery } from '@tanstack/react-query';
import { sourceCountsQuery } from './api';

/** How much knowledge the bot holds; the chat panel and the sources panel share one cached answer. */
export function useSourceCounts(chatbotId: string) {
  return useQuery(sourceCountsQuery(chatbotId));
}
