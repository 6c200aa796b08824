import { useQuery } from '@tanstack/react-query';
import { useState } from 'react';
import { useCurrentChatbot } from '../../core/chatbots/useCurrentChatbot';
import { roiMetricsQuery, roiTrendsQuery } from '../api';
import { dashboardPeriodOf, type RoiPeriod } from '../periods';
import { useBotAnalytics } from '../useAnalytics';

/** The report's state: the bot, the period (always "This Month" on entry) and its three answers. */
export function useRoi() {
  const { chatbot, empty } = useCurrentChatbot();
  const [period, setPeriod] = useState<RoiPeriod>('THIS_MONTH');
  const chatbotId = chatbot?.id;
  const enabled = chatbotId !== undefined;
  const metrics = useQuery({ ...roiMetricsQuery(chatbotId ?? '', period), enabled });
  const trends = useQuery({ ...roiTrendsQuery(chatbotId ?? '', period), enabled });
  // The active users come from the dashboard's answer for the matching period, cached for both views.
  const analytics = useBotAnalytics(chatbotId, dashboardPeriodOf(period), false);
  return {
    empty,
    period,
    setPeriod,
    metrics: metrics.isSuccess ? metrics.data : undefined,
    trends: trends.isSuccess ? trends.data : undefined,
    trendsLoading: trends.isLoading,
    trendsFailed: trends.isError,
    activeUsers: analytics.isSuccess ? analytics.data.totalActiveUsers?.count : undefined,
  };
}
