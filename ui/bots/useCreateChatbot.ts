import { useMutation, useQueryClient } from '@tanstack/react-query';
import { useState } from 'react';
import { api } from '../core/api/ApiClient';
import { botKeys, createChatbot } from './api';
import { parseWholeNumber } from './allocation';
import { failureText } from '../core/api/failureText';

/** The create dialog's fields; they outlive a dialog closed without creating. */
export function useCreateChatbotForm(onCreated: (id: string | undefined, name: string) => void) {
  const queryClient = useQueryClient();
  const [name, setName] = useState('');
  const [limitText, setLimitText] = useState('');
  const [isPublic, setIsPublic] = useState(true);
  const [error, setError] = useState('');
  const mutation = useMutation({
    mutationFn: (input: { name: string; chatLimit: number; isPublic: boolean }) => createChatbot(api, input),
    onSuccess: async (id, input) => {
      setName('');
      setLimitText('');
      setIsPublic(true);
      setError('');
      onCreated(id, input.name);
      // The plan's bot count changes too, so the next limit check is current.
      await Promise.all(
        [botKeys.chatbots, botKeys.userAnalytics, botKeys.messageAllocations, botKeys.featureUsage].map((queryKey) =>
          queryClient.invalidateQueries({ queryKey }),
        ),
      );
    },
    onError: (failure) => {
      setError(failureText(failure, 'Could not create the chatbot'));
    },
  });
  const limit = parseWholeNumber(limitText);
  const submit = () => {
    if (limit === null) return;
    setError('');
    mutation.mutate({ name: name.trim(), chatLimit: limit, isPublic });
  };
  return {
    name,
    setName,
    limitText,
    // Whole numbers only: anything else typed is dropped.
    setLimitText: (text: string) => {
      setLimitText(text.replace(/\D/g, ''));
    },
    limit,
    isPublic,
    setIsPublic,
    error,
    busy: mutation.isPending,
    submit,
  };
}

export type CreateChatbotForm = ReturnType<typeof useCreateChatbotForm>;
