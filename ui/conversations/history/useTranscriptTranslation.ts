import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { useState } from 'react';
import { api } from '../../core/api/ApiClient';
import { useKeyedState } from '../../core/records/useKeyedState';
import type { Conversation } from '../types';
import {
  chatlogDetailsAll,
  chatlogsAll,
  startTranslation,
  translationAllowanceQuery,
  translationStatusQuery,
} from './api';
import type { TranscriptLine } from './historyRows';

/**
 * The translate button of one open transcript: starting a translation, following
 * it until the backend is done, and flipping between original and translation.
 * Every flag starts afresh for another conversation.
 */
export function useTranscriptTranslation(
  chatbotId: string | undefined,
  conversationId: string,
  transcript: Conversation | undefined,
  lines: readonly TranscriptLine[],
  canEdit: boolean,
) {
  const queryClient = useQueryClient();
  const [following, setFollowing] = useKeyedState(conversationId, false);
  const [shown, setShown] = useKeyedState(conversationId, false);
  const [error, setError] = useState('');

  const serverTranslating = transcript?.translationStatus === 'TRANSLATING';
  const polling = following || serverTranslating;
  useQuery({
    ...translationStatusQuery(conversationId, async (status) => {
      if (status === 'TRANSLATED') {
        setFollowing(false);
        setShown(true);
        await Promise.all([
          queryClient.invalidateQueries({ queryKey: chatlogDetailsAll }),
          queryClient.invalidateQueries({ queryKey: chatlogsAll }),
        ]);
      } else if (status === 'FAILED' || status === 'ORIGINAL') {
        setFollowing(false);
      }
    }),
    enabled: polling,
  });

  const start = useMutation({
    mutationFn: () => startTranslation(api, chatbotId ?? '', [conversationId], 'English'),
    onError: (failure) => {
      setFollowing(false);
      setError(failure instanceof Error ? failure.message : 'Translation failed');
    },
  });

  const translating = following || start.isPending || serverTranslating;
  const hasTranslation =
    lines.some((line) => line.translated !== undefined) || transcript?.translationStatus === 'TRANSLATED';
  const showing = shown && hasTranslation;

  const label = translating
    ? 'Translating…'
    : hasTranslation
      ? showing
        ? 'Show original'
        : 'Show translation'
      : 'Translate';
  const onClick = () => {
    if (translating) return;
    if (hasTranslation) {
      setShown(!showing);
      return;
    }
    setError('');
    setFollowing(true);
    start.mutate();
  };
  return { label, onClick, disabled: !canEdit && !hasTranslation, showing, translating, error };
}

/** The account's translation allowance, loaded only while the translation card is open. */
export function useTranslationAllowance(open: boolean) {
  return useQuery({ ...translationAllowanceQuery(), enabled: open });
}
