import { useMutation, useQueryClient } from '@tanstack/react-query';
import { useState } from 'react';
import { api } from '../../core/api/ApiClient';
import { failureText } from '../../core/api/failureText';
import { knowledgeKeys } from '../api';
import { createQnaFromGap, gapKeys, type KnowledgeGap, suggestGapAnswer } from './api';

/**
 * The draft answer to one gap. Saving stores it as a Q&A pair; the bot's
 * analyses and its Q&A list are asked again and the editor closes. A failed
 * save or suggestion keeps the draft and says why.
 */
export function useGapAnswerEditor(chatbotId: string, gap: KnowledgeGap, onSaved: () => void) {
  const queryClient = useQueryClient();
  const [answer, setAnswer] = useState(gap.suggestedAnswer ?? '');
  const [category, setCategory] = useState(gap.suggestedCategory ?? '');
  const [failure, setFailure] = useState<string | null>(null);

  const save = useMutation({
    mutationFn: (trimmed: string) =>
      createQnaFromGap(api, chatbotId, { question: gap.question, answer: trimmed, category, messageId: gap.messageId }),
    onSuccess: async () => {
      setFailure(null);
      void queryClient.invalidateQueries({ queryKey: knowledgeKeys.qna(chatbotId) });
      await queryClient.invalidateQueries({ queryKey: gapKeys.ofChatbot(chatbotId) });
      onSaved();
    },
    onError: (error) => {
      setFailure(failureText(error, 'Could not save the answer'));
    },
  });

  const suggest = useMutation({
    mutationFn: () => suggestGapAnswer(api, chatbotId, gap.question),
    onSuccess: (suggestion) => {
      setFailure(null);
      setAnswer(suggestion.answer);
      setCategory(suggestion.category);
    },
    onError: (error) => {
      setFailure(failureText(error, 'Suggestion failed'));
    },
  });

  const trimmed = answer.trim();
  return {
    answer,
    setAnswer,
    category,
    failure,
    canSave: trimmed !== '' && !save.isPending,
    saving: save.isPending,
    save: () => {
      save.mutate(trimmed);
    },
    suggesting: suggest.isPending,
    suggest: () => {
      suggest.mutate();
    },
  };
}
