import { useMutation, useQueryClient } from '@tanstack/react-query';
import { useState } from 'react';
import { useActiveBotStore } from '../../core/activeBot/activeBotStore';
import { api } from '../../core/api/ApiClient';
import { exportTextFile } from '../../core/files/exportFile';
import { usePermissions } from '../../core/permissions/usePermissions';
import { ViewOnlyBanner } from '../../core/permissions/ViewOnlyBanner';
import { failureText } from '../../core/api/failureText';
import { RecipientsButton } from '../recipients/RecipientsButton';
import { ActionCenter } from '../../core/records/ActionCenter';
import { noticeReporter } from '../../core/records/noticeActions';
import { BulkActions } from '../../core/records/BulkActions';
import { FilterCard } from '../../core/records/FilterCard';
import { SelectField } from '../../core/records/SelectField';
import { useDateRange } from '../../core/records/useDateRange';
import { ListFooter } from '../../core/records/ListFooter';
import { TableState } from '../../core/records/TableState';
import { useCurrentChatbot } from '../../core/chatbots/useCurrentChatbot';
import { useKeyedState } from '../../core/records/useKeyedState';
import { useDebouncedValue, useTimedValue } from '../../core/records/useTimedFlag';
import type { RecordViewProps } from '../recipients/viewProps';
import type { Conversation } from '../types';
import '../../core/records/records.css';
import './history.css';
import {
  bulkExportName,
  chatlogsAll,
  chatlogDetailKey,
  deleteConversations,
  emailConversation,
  emailConversations,
  exportConversationsCsv,
  exportParams,
  startTranslation,
} from './api';
import { HistoryDetail } from './HistoryDetail';
import { HistoryTable } from './HistoryTable';
import {
  filtersActive,
  languageOptions,
  plural,
  shownRows,
  type SortOrder,
  totalConversations,
  transcriptLine,
} from './historyRows';
import { TranslationCard } from './TranslationCard';
import { useChatlogs } from './useChatlogs';

const SEARCH_DELAY_MS = 350;
const NOTICE_MS = 3000;
const SENT_MARK_MS = 2500;

export default function HistoryView({ navigate }: RecordViewProps) {
  const { chatbot } = useCurrentChatbot();
  const chatbotId = chatbot?.id;
  const permissions = usePermissions();
  const canEdit = permissions.can('chatLogs', 'edit');
  const canDelete = permissions.can('chatLogs', 'delete');
  const queryClient = useQueryClient();

  const [mode, setMode] = useState<'table' | 'detail'>('table');
  const [selected, setSelected] = useState<Conversation | null>(null);
  const [searchText, setSearchText] = useState('');
  const search = useDebouncedValue(searchText.trim(), SEARCH_DELAY_MS);
  const period = useDateRange('Custom');
  const { range, start, end } = period;
  const [language, setLanguage] = useState('');
  const [order, setOrder] = useState<SortOrder>('desc');
  const [checked, setChecked] = useKeyedState<ReadonlySet<string>>(`${chatbotId ?? ''}|${range}`, new Set());
  const [deleteOpen, setDeleteOpen] = useState(false);
  const [notice, showNotice] = useTimedValue<string>(NOTICE_MS);
  const [sentId, markSent] = useTimedValue<string>(SENT_MARK_MS);

  const list = useChatlogs(chatbotId, search, range, start, end);
  const pages = list.data?.pages ?? [];
  const rows = shownRows(pages, language, order);
  const loadedCount = shownRows(pages, '', order).length;
  const total = totalConversations(pages, loadedCount);
  const active = filtersActive({ search: searchText, range, customStart: start, customEnd: end, language, order });

  const invalidateList = () => queryClient.invalidateQueries({ queryKey: chatlogsAll });

  const report = noticeReporter(showNotice);

  const exportRows = async (ids: string[], single: boolean) => {
    if (!chatbotId) return;
    await report('Export failed', async () => {
      const csv = await exportConversationsCsv(api, exportParams(chatbotId, search, period.query(), ids));
      const name = single ? `conversation-${ids[0] ?? ''}.csv` : bulkExportName(chatbot.name);
      const written = await exportTextFile(name, csv);
      return written && !single ? `Exported ${ids.length} conversations` : null;
    });
  };

  const emailOne = async (id: string) => {
    if (!canEdit) return;
    await report('Email failed', async () => {
      await emailConversation(api, id);
      markSent(id);
      return 'Transcript emailed to recipients';
    });
  };

  const emailChecked = async () => {
    if (!chatbotId || !canEdit) return;
    const ids = [...checked];
    await report('Email failed', async () => {
      await emailConversations(api, exportParams(chatbotId, search, period.query(), ids));
      return `Emailed ${ids.length} transcripts to recipients`;
    });
  };

  const translateChecked = async (target: string) => {
    if (!chatbotId) return;
    const ids = [...checked];
    await report('Translation failed', async () => {
      await startTranslation(api, chatbotId, ids, target);
      void invalidateList();
      return `Translating ${ids.length} conversations to ${target}…`;
    });
  };

  const bulkDelete = useMutation({
    mutationFn: (ids: string[]) => deleteConversations(api, chatbotId ?? '', ids),
    onSuccess: async () => {
      setChecked(new Set());
      setDeleteOpen(false);
      showNotice('Conversations deleted');
      await invalidateList();
    },
    onError: (failure) => {
      setDeleteOpen(false);
      showNotice(failureText(failure, 'Delete failed'));
    },
  });

  const open = (row: Conversation) => {
    // The list says translated but the cached transcript predates it.
    const cached = queryClient.getQueryData<Conversation>(chatlogDetailKey(row.id));
    if (row.translationStatus === 'TRANSLATED' && !cached?.messages.map(transcriptLine).some((l) => l.translated)) {
      void queryClient.invalidateQueries({ queryKey: chatlogDetailKey(row.id) });
    }
    setSelected(row);
    setMode('detail');
  };

  const resetFilters = () => {
    setSearchText('');
    period.reset();
    setLanguage('');
    setOrder('desc');
    setChecked(new Set());
  };

  if (mode === 'detail' && selected) {
    return (
      <HistoryDetail
        key={selected.id}
        row={selected}
        chatbotId={chatbotId}
        canEdit={canEdit}
        canDelete={canDelete}
        sent={sentId === selected.id}
        notice={notice}
        onBack={() => {
          setMode('table');
        }}
        onExport={() => void exportRows([selected.id], true)}
        onEmail={() => void emailOne(selected.id)}
        onDelete={() => {
          void deleteConversations(api, chatbotId ?? '', [selected.id]).then(
            async () => {
              setMode('table');
              setSelected(null);
              showNotice('Conversations deleted');
              await invalidateList();
            },
            (failure: unknown) => {
              showNotice(failureText(failure, 'Delete failed'));
            },
          );
        }}
        onContinue={() => {
          const store = useActiveBotStore.getState();
          store.setAgent(chatbotId ?? null);
          store.setConversation(selected.id);
          navigate('chat');
        }}
      />
    );
  }

  const emptyText = active ? 'No conversations match your filters.' : 'No conversations yet.';
  return (
    <div className="pv-records">
      <FilterCard
        title="Chat Logs"
        description="Filter and manage your chatbot conversations in one place."
        period={period}
        searchLabel="Search conversations"
        search={searchText}
        onSearch={setSearchText}
        active={active}
        onReset={resetFilters}
      >
        <SelectField
          label="Filter by language"
          value={language}
          onChange={setLanguage}
          options={[{ value: '', label: 'Language (optional)' }, ...languageOptions(pages)]}
        />
      </FilterCard>

      <ActionCenter description="Select conversations, then export, email, delete, or translate." notice={notice}>
        <RecipientsButton
          chatbotId={chatbotId}
          type="CHATLOG"
          description="Transcripts sent with “Email” go to these addresses. Without recipients, they fall back to the account owner."
        />
      </ActionCenter>

      {!canEdit && !canDelete && <ViewOnlyBanner phrase="email, translate or delete conversations" />}

      <TranslationCard
        checkedCount={checked.size}
        canEdit={canEdit}
        onTranslate={(target) => void translateChecked(target)}
      />

      <section className="pv-records-card">
        <HistoryTable
          rows={rows}
          checked={checked}
          onChecked={setChecked}
          order={order}
          onFlipOrder={() => {
            setOrder(order === 'desc' ? 'asc' : 'desc');
          }}
          onOpen={open}
          onExport={(row) => void exportRows([row.id], true)}
          onEmail={(row) => void emailOne(row.id)}
          sentId={sentId}
          canEdit={canEdit}
        />
        <TableState
          loading={list.isPending && chatbotId !== undefined}
          loadingText="Loading conversations…"
          failure={list.isError && rows.length === 0 ? 'Couldn’t load conversations.' : null}
          retrying={list.isFetching}
          onRetry={() => void list.refetch()}
          empty={list.isSuccess && rows.length === 0}
          emptyText={emptyText}
        />
        <ListFooter
          countText={
            language !== '' ? `${rows.length} of ${plural(total, 'conversation')}` : plural(total, 'conversation')
          }
          hasMore={list.hasNextPage}
          loadingMore={list.isFetchingNextPage}
          loadMoreFailed={list.isFetchNextPageError}
          onLoadMore={() => void list.fetchNextPage()}
        />
      </section>

      <BulkActions
        count={checked.size}
        noun="conversation"
        onClear={() => {
          setChecked(new Set());
        }}
        exportLabel="⬇ Export"
        onExport={() => void exportRows([...checked], false)}
        onEmail={canEdit ? () => void emailChecked() : undefined}
        deletion={
          canDelete
            ? {
                title: 'Delete conversations',
                open: deleteOpen,
                setOpen: setDeleteOpen,
                pending: bulkDelete.isPending,
                onConfirm: () => {
                  bulkDelete.mutate([...checked]);
                },
              }
            : undefined
        }
      />
    </div>
  );
}
