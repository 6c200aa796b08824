import { queryOptions } from '@tanstack/react-query';
import { api, type ApiClient, type Envelope } from '../core/api/ApiClient';
import { refreshOn } from '../core/queries/refresh';
import type { AnalyticsPeriod, RoiPeriod } from './periods';

/** How a figure moved against the previous period. */
export interface MetricChange {
  isIncrease?: boolean;
  percentageChange?: number;
}

export interface ActivityPoint {
  period?: string;
  messages?: number;
  timestamp?: string;
}

/** Every member may be missing; the views show their fallbacks then. */
export interface BotAnalytics {
  totalActiveUsers?: MetricChange & { count?: number };
  totalTimeUsed?: MetricChange & { formatted?: string };
  messagesUsed?: MetricChange & { used?: number; total?: number };
  trainingCharacters?: MetricChange & { current?: number; total?: number };
  activityChart?: ActivityPoint[];
}

export interface RoiMetrics {
  currency?: string;
  moneySaved?: MetricChange & { value?: number };
  hoursSaved?: MetricChange & { value?: number };
  totalConversations?: number;
  avgConversationDuration?: number;
  automationRate?: { value?: number };
  totalMessages?: number;
}

export interface RoiTrendPoint {
  timestamp?: string;
  label?: string;
  moneySaved?: number;
  hoursSaved?: number;
  conversations?: number;
}

export interface RoiTrends {
  dataPoints?: RoiTrendPoint[];
  granularity?: string;
  currency?: string;
}

/** Every key names its family first, so a prefix reaches each bot and period below it. */
export const analyticsKeys = {
  all: ['bot-analytics'] as const,
  botAnalytics: (chatbotId: string, period: AnalyticsPeriod) => ['bot-analytics', { chatbotId, period }] as const,
  roiMetricsAll: ['roi-metrics'] as const,
  roiMetrics: (chatbotId: string, period: RoiPeriod) => ['roi-metrics', { chatbotId, period }] as const,
  roiTrendsAll: ['roi-trends'] as const,
  roiTrends: (chatbotId: string, period: RoiPeriod) => ['roi-trends', { chatbotId, period }] as const,
};

// A reply in any chat panel changes what the figures count.
refreshOn('chatReply', analyticsKeys.all, analyticsKeys.roiMetricsAll, analyticsKeys.roiTrendsAll);

export async function fetchBotAnalytics(
  client: ApiClient,
  chatbotId: string,
  period: AnalyticsPeriod,
): Promise<BotAnalytics> {
  const answer = await client.post<Envelope<BotAnalytics | null>>('/chatbot/analytics', { chatbotId, period });
  return answer.data ?? {};
}

export async function fetchRoiMetrics(client: ApiClient, chatbotId: string, period: RoiPeriod): Promise<RoiMetrics> {
  const answer = await client.get<Envelope<{ metrics?: RoiMetrics } | null>>(
    `/roi/bot/${encodeURIComponent(chatbotId)}/metrics?${new URLSearchParams({ period }).toString()}`,
  );
  return answer.data?.metrics ?? {};
}

export async function fetchRoiTrends(client: ApiClient, chatbotId: string, period: RoiPeriod): Promise<RoiTrends> {
  const answer = await client.get<Envelope<{ trends?: RoiTrends } | null>>(
    `/roi/bot/${encodeURIComponent(chatbotId)}/trends?${new URLSearchParams({ period }).toString()}`,
  );
  return answer.data?.trends ?? {};
}

export const botAnalyticsQuery = (chatbotId: string, period: AnalyticsPeriod) =>
  queryOptions({
    queryKey: analyticsKeys.botAnalytics(chatbotId, period),
    queryFn: () => fetchBotAnalytics(api, chatbotId, period),
  });

// The report is not retried: a failure shows at once where its figure would be.
export const roiMetricsQuery = (chatbotId: string, period: RoiPeriod) =>
  queryOptions({
    queryKey: analyticsKeys.roiMetrics(chatbotId, period),
    queryFn: () => fetchRoiMetrics(api, chatbotId, period),
    retry: false,
  });

export const roiTrendsQuery = (chatbotId: string, period: RoiPeriod) =>
  queryOptions({
    queryKey: analyticsKeys.roiTrends(chatbotId, period),
    queryFn: () => fetchRoiTrends(api, chatbotId, period),
    retry: false,
  });
