import { keepPreviousData, useQuery } from '@tanstack/react-query';
import { api } from '../../core/api/ApiClient';
import {
  handoffAnalytics,
  handoffAnalyticsKey,
  handoffKey,
  type HandoffRequest,
  handoffSettings,
  handoffSettingsKey,
  listHandoffs,
} from './api';
import { IDLE_REFRESH_MS, listRefreshMs, settleSelection } from './handoffRules';

/** The inbox's three queries; the list reloads faster while the request in view is open. */
export function useHandoffInbox(
  chatbotId: string | undefined,
  search: string,
  status: string,
  selectedId: string | null,
) {
  const bot = chatbotId ?? '';
  const list = useQuery({
    queryKey: handoffKey(bot, search, status),
    queryFn: () => listHandoffs(api, bot, search, status),
    enabled: chatbotId !== undefined,
    placeholderData: keepPreviousData,
    refetchInterval: (query) => {
      const requests: HandoffRequest[] = query.state.data ?? [];
      const shown = settleSelection(requests, selectedId);
      return listRefreshMs(requests.find((request) => request.id === shown));
    },
  });
  const analytics = useQuery({
    queryKey: handoffAnalyticsKey(bot),
    queryFn: () => handoffAnalytics(api, bot),
    enabled: chatbotId !== undefined,
    refetchInterval: IDLE_REFRESH_MS,
  });
  const settings = useQuery({
    queryKey: handoffSettingsKey(bot),
    queryFn: () => handoffSettings(api, bot),
    enabled: chatbotId !== undefined,
  });
  return { list, analytics, settings };
}
