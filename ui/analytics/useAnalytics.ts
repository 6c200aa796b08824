import { useQuery } from '@tanstack/react-query';
import { botAnalyticsQuery } from './api';
import type { AnalyticsPeriod } from './periods';

/** The bot's figures for a dashboard period; nothing is asked before a bot is known. */
export function useBotAnalytics(chatbotId: string | undefined, period: AnalyticsPeriod, retry?: false) {
  return useQuery({
    ...botAnalyticsQuery(chatbotId ?? '', period),
    enabled: chatbotId !== undefined,
    ...(retry === false ? { retry } : {}),
  });
}
