import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { useState } from 'react';
import { api } from '../core/api/ApiClient';
import { failureText } from '../core/api/failureText';
import { openExternalUrl } from '../core/links/openExternalUrl';
import { useKeyedState } from '../core/records/useKeyedState';
import { useDebouncedValue } from '../core/records/useTimedFlag';
import {
  analyticsQuery,
  deleteKnowledgeDocuments,
  documentsQuery,
  type DocumentSortKey,
  type KnowledgeDocument,
  knowledgeKeys,
  resolveDocumentLink,
} from './api';
import {
  DEFAULT_DOCUMENT_PAGE_SIZE,
  DEFAULT_DOCUMENT_SORT,
  documentFooter,
  documentStats,
  nextDocumentSort,
} from './documentList';

const SEARCH_DELAY_MS = 350;
const NO_ROWS: KnowledgeDocument[] = [];

export function useDocumentStats(chatbotId: string | undefined) {
  return useQuery({ ...analyticsQuery(chatbotId ?? ''), enabled: chatbotId !== undefined });
}

export function useDocumentPage(
  chatbotId: string | undefined,
  filter: Omit<Parameters<typeof documentsQuery>[0], 'chatbotId'>,
) {
  return useQuery({ ...documentsQuery({ ...filter, chatbotId: chatbotId ?? '' }), enabled: chatbotId !== undefined });
}

/** Everything the documents tab shows and does for one bot, apart from uploads. */
export function useDocumentsTab(chatbotId: string | undefined) {
  const queryClient = useQueryClient();
  const [searchText, setSearchText] = useState('');
  const search = useDebouncedValue(searchText.trim(), SEARCH_DELAY_MS);
  const [status, setStatus] = useState('');
  const [limit, setLimit] = useState(DEFAULT_DOCUMENT_PAGE_SIZE);
  const [sort, setSort] = useState(DEFAULT_DOCUMENT_SORT);
  const bot = chatbotId ?? '';
  // Any change of what is listed, or of the bot, starts again at page 1.
  const [page, setPage] = useKeyedState(`${bot}|${search}|${status}|${limit}|${sort.key}|${sort.order}`, 1);
  // Checks outlive paging and filtering, never a change of bot.
  const [checked, setChecked] = useKeyedState<ReadonlySet<string>>(bot, new Set());
  const [deleteOpen, setDeleteOpen] = useState(false);
  const [failure, setFailure] = useKeyedState<string | null>(bot, null);

  const list = useDocumentPage(chatbotId, { page, limit, sortBy: sort.key, sortOrder: sort.order, search, status });
  const statsQuery = useDocumentStats(chatbotId);
  const stats = statsQuery.data === undefined ? null : documentStats(statsQuery.data);
  const rows = list.data?.documents ?? NO_ROWS;

  const refresh = async () => {
    await Promise.all([
      queryClient.invalidateQueries({ queryKey: knowledgeKeys.documentsOfChatbot(bot) }),
      queryClient.invalidateQueries({ queryKey: knowledgeKeys.analytics(bot) }),
    ]);
  };

  const remove = useMutation({
    mutationFn: (ids: string[]) => deleteKnowledgeDocuments(api, bot, ids, search),
    onSuccess: async () => {
      setChecked(new Set());
      setDeleteOpen(false);
      setFailure(null);
      await refresh();
    },
    onError: (error) => {
      setDeleteOpen(false);
      setFailure(failureText(error, 'Delete failed'));
    },
  });

  const open = async (doc: KnowledgeDocument) => {
    const link = await resolveDocumentLink(api, doc.id);
    if (link === null || !openExternalUrl(link)) setFailure(`Could not open ${doc.fileName ?? 'the document'}`);
  };

  return {
    searchText,
    setSearchText,
    search,
    status,
    setStatus,
    limit,
    setLimit,
    sort,
    sortBy: (key: DocumentSortKey) => {
      setSort((current) => nextDocumentSort(current, key));
    },
    page,
    setPage,
    checked,
    setChecked,
    rows,
    loading: chatbotId !== undefined && list.isPending,
    filtered: search !== '' || status !== '',
    footer: documentFooter({
      page,
      limit,
      total: list.data?.total,
      totalPages: list.data?.totalPages,
      shown: rows.length,
      inProgress: stats?.inProgress ?? 0,
    }),
    stats,
    failure,
    setFailure,
    /** The list and the statistics again, after sources came in another way (Drive). */
    refresh: () => void refresh(),
    open: (doc: KnowledgeDocument) => void open(doc),
    deleteOpen,
    setDeleteOpen,
    deleting: remove.isPending,
    confirmDelete: () => {
      remove.mutate([...checked]);
    },
  };
}
