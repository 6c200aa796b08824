import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { useState } from 'react';
import { api } from '../core/api/ApiClient';
import { failureText } from '../core/api/failureText';
import { chatbotListQuery } from '../core/chatbots/api';
import { apiKeysKey, apiKeysQuery, createApiKey, deleteApiKey, type NewApiKey } from './api';
import { type ApiKey, keyExpiry } from './apiKeys';

export interface KeyForm {
  name: string;
  chatbotId: string;
  /** "YYYY-MM-DD" or empty. */
  expiry: string;
}

const EMPTY_FORM: KeyForm = { name: '', chatbotId: '', expiry: '' };

function newKeyOf(form: KeyForm): NewApiKey {
  const name = form.name.trim();
  const expiresAt = keyExpiry(form.expiry);
  return {
    ...(name === '' ? {} : { name }),
    ...(form.chatbotId === '' ? {} : { chatbotId: form.chatbotId }),
    ...(expiresAt === undefined ? {} : { expiresAt }),
  };
}

/**
 * The keys card. A new key's secret lives in this hook's state while its dialog is
 * open and nowhere else: the mutation answers nothing, so the cache never holds it.
 */
export function useApiKeys() {
  const queryClient = useQueryClient();
  const list = useQuery(apiKeysQuery());
  const bots = useQuery(chatbotListQuery());
  const [form, setForm] = useState<KeyForm>(EMPTY_FORM);
  const [error, setError] = useState('');
  const [secret, setSecret] = useState<string | null>(null);
  const [doomed, setDoomed] = useState<ApiKey | null>(null);

  const create = useMutation({
    mutationFn: async (key: NewApiKey): Promise<void> => {
      const created = await createApiKey(api, key);
      setSecret(created.key ?? '');
      setForm(EMPTY_FORM);
    },
    onSettled: () => queryClient.invalidateQueries({ queryKey: apiKeysKey }),
    onError: (failure) => {
      setError(failureText(failure, 'Could not create the key'));
    },
  });

  const remove = useMutation({
    mutationFn: (key: ApiKey) => deleteApiKey(api, key.id),
    onSuccess: () => {
      setDoomed(null);
    },
    onSettled: () => queryClient.invalidateQueries({ queryKey: apiKeysKey }),
    onError: (failure) => {
      setDoomed(null);
      setError(failureText(failure, 'Could not delete the key'));
    },
  });

  return {
    keys: list.data ?? [],
    loading: list.isPending && !list.isError,
    bots: (bots.data ?? []).map((bot) => ({ value: bot.id, label: bot.name })),
    form,
    update: (field: keyof KeyForm, value: string) => {
      setForm((current) => ({ ...current, [field]: value }));
    },
    error,
    creating: create.isPending,
    generate: () => {
      if (create.isPending) return;
      setError('');
      create.mutate(newKeyOf(form));
    },
    secret,
    closeSecret: () => {
      setSecret(null);
    },
    doomed,
    askDelete: setDoomed,
    deleting: remove.isPending,
    confirmDelete: () => {
      if (!doomed || remove.isPending) return;
      setError('');
      remove.mutate(doomed);
    },
  };
}

export type ApiKeysCardState = ReturnType<typeof useApiKeys>;
