import { useState } from 'react';
import { useActiveBotStore } from '../../core/activeBot/activeBotStore';
import { useCurrentChatbot } from '../../core/chatbots/useCurrentChatbot';
import { useFeatureUsage } from '../../core/featureUsage/useFeatureUsage';
import { useSessionStore } from '../../core/session/sessionStore';
import type { AnalyticsPeriod } from '../periods';
import { useBotAnalytics } from '../useAnalytics';

/** The dashboard's state: the shown bot, the period (always "today" on entry) and their figures. */
export function useDashboard() {
  const { chatbot, chatbots, empty } = useCurrentChatbot();
  const setAgent = useActiveBotStore((s) => s.setAgent);
  const firstName = useSessionStore((s) => s.user?.firstName);
  const [period, setPeriod] = useState<AnalyticsPeriod>('today');
  const analytics = useBotAnalytics(chatbot?.id, period);
  const usage = useFeatureUsage();
  const position = chatbot
    ? Math.max(
        0,
        chatbots.findIndex((b) => b.id === chatbot.id),
      )
    : 0;
  return {
    chatbot,
    chatbots,
    position,
    empty,
    firstName,
    setAgent,
    period,
    setPeriod,
    // A pending or failed answer leaves the cards at their zero texts.
    figures: analytics.isSuccess ? analytics.data : undefined,
    loading: analytics.isLoading,
    usage: usage.data,
  };
}
