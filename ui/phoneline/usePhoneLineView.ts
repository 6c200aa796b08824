import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { useState } from 'react';
import { api } from '../core/api/ApiClient';
import { ApiError } from '../core/api/ApiError';
import { failureText } from '../core/api/failureText';
import { useCurrentChatbot } from '../core/chatbots/useCurrentChatbot';
import { cancelVoiceLine, changeVoiceLineSetting, voiceLineKey, voiceLineQuery } from './api';
import type { VoiceLineSettingChange } from './types';
import { shortDateTime } from './voiceLineRules';

export type OverviewState = 'loading' | 'none' | 'failed' | 'ready';

/** The bot, its line's overview, the status line, and the line's own settings and cancellation. */
export function usePhoneLineView() {
  const client = useQueryClient();
  const { chatbot, loading: chatbotsLoading, empty } = useCurrentChatbot();
  const chatbotId = chatbot?.id ?? '';
  const overview = useQuery({ ...voiceLineQuery(chatbotId), enabled: chatbotId !== '' });
  const [status, setStatus] = useState('');
  const refresh = () => client.invalidateQueries({ queryKey: voiceLineKey(chatbotId) });

  const setting = useMutation({
    mutationFn: ({ id, change }: { id: string; change: VoiceLineSettingChange }) =>
      changeVoiceLineSetting(api, id, change),
    onSuccess: refresh,
    onError: (failure) => {
      setStatus(failureText(failure, 'Could not save settings'));
    },
  });

  const cancel = useMutation({
    mutationFn: (id: string) => cancelVoiceLine(api, id),
    onSuccess: async (periodEnd) => {
      setStatus(`Voice line cancels at period end (${shortDateTime(periodEnd)}).`);
      await refresh();
    },
    onError: (failure) => {
      setStatus(failureText(failure, 'Cancellation failed'));
    },
  });

  let state: OverviewState = 'loading';
  if (overview.isSuccess) state = 'ready';
  else if (overview.error instanceof ApiError && overview.error.code === 404) state = 'none';
  else if (overview.isError) state = 'failed';

  return {
    chatbot,
    loading: chatbotsLoading || (chatbotId !== '' && state === 'loading'),
    empty,
    state,
    overview: overview.data,
    status,
    report: setStatus,
    refresh,
    change: (id: string, change: VoiceLineSettingChange) => {
      setting.mutate({ id, change });
    },
    pendingChange: setting.isPending ? setting.variables.change : undefined,
    cancelling: cancel.isPending,
    cancel: (id: string) => {
      cancel.mutate(id);
    },
  };
}
