import { useQuery } from '@tanstack/react-query';
import { handoffAnalyticsQuery, handoffListQuery, type HandoffRequest, handoffSettingsQuery } from './api';
import { IDLE_REFRESH_MS, listRefreshMs, settleSelection } from './handoffRules';

/** The inbox's three queries; the list reloads faster while the request in view is open. */
export function useHandoffInbox(
  chatbotId: string | undefined,
  search: string,
  status: string,
  selectedId: string | null,
) {
  const chatbot = chatbotId ?? '';
  const enabled = chatbotId !== undefined;
  const list = useQuery({
    ...handoffListQuery(chatbot, search, status),
    enabled,
    refetchInterval: (query) => {
      const requests: HandoffRequest[] = query.state.data ?? [];
      const shown = settleSelection(requests, selectedId);
      return listRefreshMs(requests.find((request) => request.id === shown));
    },
  });
  const analytics = useQuery({ ...handoffAnalyticsQuery(chatbot), enabled, refetchInterval: IDLE_REFRESH_MS });
  const settings = useQuery({ ...handoffSettingsQuery(chatbot), enabled });
  return { list, analytics, settings };
}
