import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { useMemo, useState } from 'react';
import { api } from '../../core/api/ApiClient';
import { failureText } from '../../core/api/failureText';
import { useDebouncedValue } from '../../core/records/useTimedFlag';
import { showToast } from '../../core/toast/toastStore';
import {
  conversationKey,
  conversationListQuery,
  conversationsKey,
  createFolder,
  foldersKey,
  foldersQuery,
  moveConversation,
  togglePin,
} from './api';
import { filterInbox, type InboxFilter } from './inboxRules';
import type { Conversation } from '../types';

/** The inbox's search settles this long after the last keystroke. */
export const SEARCH_DELAY_MS = 350;

function showFailure(title: string, failure: unknown) {
  showToast({ title, message: failureText(failure, 'Please try again.'), color: 'red' });
}

export function useConversationList(chatbotId: string | undefined) {
  return useQuery({ ...conversationListQuery(chatbotId ?? ''), enabled: chatbotId !== undefined });
}

export function useInbox(chatbotId: string | undefined) {
  const queryClient = useQueryClient();
  const conversations = useConversationList(chatbotId);
  const folders = useQuery({ ...foldersQuery(chatbotId ?? ''), enabled: chatbotId !== undefined });
  const [filter, setFilter] = useState<InboxFilter>('all');
  const [folderId, setFolderId] = useState<string | null>(null);
  const [search, setSearch] = useState('');
  const settledSearch = useDebouncedValue(search, SEARCH_DELAY_MS);

  const rows = useMemo(
    () => filterInbox(conversations.data ?? [], filter, folderId, settledSearch),
    [conversations.data, filter, folderId, settledSearch],
  );

  const listKey = conversationsKey(chatbotId ?? '');
  const pin = useMutation({
    mutationFn: (id: string) => togglePin(api, id),
    onMutate: async (id: string) => {
      await queryClient.cancelQueries({ queryKey: listKey });
      const previous = queryClient.getQueryData<Conversation[]>(listKey);
      queryClient.setQueryData<Conversation[]>(listKey, (list) =>
        list?.map((c) => (c.id === id ? { ...c, isPinned: !c.isPinned } : c)),
      );
      return { previous };
    },
    onError: (failure, _id, context) => {
      if (context?.previous) queryClient.setQueryData(listKey, context.previous);
      showFailure('Couldn’t update the pin', failure);
    },
    onSettled: (_data, _error, id) => {
      void queryClient.invalidateQueries({ queryKey: listKey });
      // The chat panel reads the flag from its own copy of the conversation.
      void queryClient.invalidateQueries({ queryKey: conversationKey(id) });
    },
  });

  const addFolder = async (name: string) => {
    if (chatbotId === undefined || name.trim() === '') return;
    try {
      await createFolder(api, chatbotId, name.trim());
    } catch (failure) {
      showFailure('Couldn’t create the folder', failure);
      return;
    }
    await queryClient.invalidateQueries({ queryKey: foldersKey(chatbotId) });
  };

  const move = async (conversationId: string, target: string | null) => {
    if (chatbotId === undefined) return;
    try {
      await moveConversation(api, conversationId, target);
    } catch (failure) {
      showFailure('Couldn’t move the conversation', failure);
      return;
    }
    await Promise.all([
      queryClient.invalidateQueries({ queryKey: conversationsKey(chatbotId) }),
      queryClient.invalidateQueries({ queryKey: foldersKey(chatbotId) }),
    ]);
  };

  return {
    conversations,
    folders: folders.data ?? [],
    rows,
    filter,
    setFilter,
    folderId,
    setFolderId,
    search,
    setSearch,
    searching: settledSearch.trim() !== '',
    togglePin: (id: string) => {
      pin.mutate(id);
    },
    addFolder,
    move,
  };
}
