import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { useState } from 'react';
import { api } from '../api/ApiClient';
import { failureText } from '../api/failureText';
import { refreshFor } from '../queries/refresh';
import { useFeatureUsage } from '../featureUsage/useFeatureUsage';
import { createChatbot, messageAllocationQuery } from './api';
import { parseWholeNumber, poolOf, privateSlotsLeft } from './creation';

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
      // The list, the pool, the plan's bot count and the account's meters all
      // change, so the next limit check is current wherever it is made.
      await refreshFor(queryClient, 'chatbotCreated');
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

/** What a new bot may be given: the free credit pool and the private slots left (-1 for no cap). */
export function useCreditLimits() {
  const allocation = useQuery(messageAllocationQuery());
  const features = useFeatureUsage();
  return { pool: poolOf(allocation.data), privateSlots: privateSlotsLeft(features.data) };
}

/**
 * Creation by name alone, for the chat inbox's quick dialog: the backend's
 * default limit and a public bot, with the same refreshes as the full dialog.
 */
export function useCreateChatbotByName(onCreated: (id: string | undefined) => void) {
  const queryClient = useQueryClient();
  const [error, setError] = useState<string | null>(null);
  const mutation = useMutation({
    mutationFn: (name: string) => createChatbot(api, { name }),
    onSuccess: async (id) => {
      setError(null);
      onCreated(id);
      await refreshFor(queryClient, 'chatbotCreated');
    },
    onError: (failure) => {
      setError(failureText(failure, 'Could not create the chatbot'));
    },
  });
  return {
    create: (name: string) => {
      setError(null);
      mutation.mutate(name);
    },
    clearError: () => {
      setError(null);
    },
    error,
    busy: mutation.isPending,
  };
}
