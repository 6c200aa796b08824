import { useMutation, useQueryClient } from '@tanstack/react-query';
import { useState } from 'react';
import { useActiveBotStore } from '../../core/activeBot/activeBotStore';
import { api } from '../../core/api/ApiClient';
import { exportTextFile } from '../../core/files/exportFile';
import { usePermissions } from '../../core/permissions/usePermissions';
import { ViewOnlyBanner } from '../../core/permissions/ViewOnlyBanner';
import { ConfirmDeleteDialog } from '../../core/records/ConfirmDeleteDialog';
import { RangeChips, RangeDates } from '../../core/records/DateRangeFilter';
import { type DateRange, rangeQuery } from '../../core/records/dateRanges';
import { failureText } from '../../core/api/failureText';
import { RecipientsDialog } from '../recipients/RecipientsDialog';
import { ListFooter } from '../../core/records/ListFooter';
import { SelectionBar } from '../../core/records/SelectionBar';
import { TableState } from '../../core/records/TableState';
import { useCurrentBot } from '../../core/chatbots/useCurrentBot';
import { useKeyedState } from '../../core/records/useKeyedState';
import { useDebouncedValue, useTimedValue } from '../../core/records/useTimedFlag';
import type { RecordViewProps } from '../recipients/viewProps';
import type { Conversation } from '../types';
import { SearchField } from '../../core/records/SearchField';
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
  const { bot } = useCurrentBot();
  const chatbotId = bot?.id;
  const permissions = usePermissions();
  const canEdit = permissions.can('chatLogs', 'edit');
  const canDelete = permissions.can('chatLogs', 'delete');
  const queryClient = useQueryClient();

  const [mode, setMode] = useState<'table' | 'detail'>('table');
  const [selected, setSelected] = useState<Conversation | null>(null);
  const [searchText, setSearchText] = useState('');
  const search = useDebouncedValue(searchText.trim(), SEARCH_DELAY_MS);
  const [range, setRange] = useState<DateRange>('Custom');
  const [start, setStart] = useState('');
  const [end, setEnd] = useState('');
  const [language, setLanguage] = useState('');
  const [order, setOrder] = useState<SortOrder>('desc');
  const [checked, setChecked] = useKeyedState<ReadonlySet<string>>(`${chatbotId ?? ''}|${range}`, new Set());
  const [recipientsOpen, setRecipientsOpen] = useState(false);
  const [deleteOpen, setDeleteOpen] = useState(false);
  const [notice, showNotice] = useTimedValue<string>(NOTICE_MS);
  const [sentId, markSent] = useTimedValue<string>(SENT_MARK_MS);

  const list = useChatlogs(chatbotId, search, range, start, end);
  const pages = list.data?.pages ?? [];
  const rows = shownRows(pages, language, order);
  const loadedCount = shownRows(pages, '', order).length;
  const total = totalConversations(pages, loadedCount);
  const active = filtersActive({ search: searchText, range, customStart: start, customEnd: end, language, order });
  const dates = () => rangeQuery(range, start, end);

  const invalidateList = () => queryClient.invalidateQueries({ queryKey: chatlogsAll });

  const exportRows = async (ids: string[], single: boolean) => {
    if (!chatbotId) return;
    try {
      const csv = await exportConversationsCsv(api, exportParams(chatbotId, search, dates(), ids));
      const name = single ? `conversation-${ids[0] ?? ''}.csv` : bulkExportName(bot.name);
      const written = await exportTextFile(name, csv);
      if (written && !single) showNotice(`Exported ${ids.length} conversations`);
    } catch (failure) {
      showNotice(failureText(failure, 'Export failed'));
    }
  };

  const emailOne = async (id: string) => {
    if (!canEdit) return;
    try {
      await emailConversation(api, id);
      markSent(id);
      showNotice('Transcript emailed to recipients');
    } catch (failure) {
      showNotice(failureText(failure, 'Email failed'));
    }
  };

  const emailChecked = async () => {
    if (!chatbotId || !canEdit) return;
    const ids = [...checked];
    try {
      await emailConversations(api, exportParams(chatbotId, search, dates(), ids));
      showNotice(`Emailed ${ids.length} transcripts to recipients`);
    } catch (failure) {
      showNotice(failureText(failure, 'Email failed'));
    }
  };

  const translateChecked = async (target: string) => {
    if (!chatbotId) return;
    const ids = [...checked];
    try {
      await startTranslation(api, chatbotId, ids, target);
      showNotice(`Translating ${ids.length} conversations to ${target}…`);
      await invalidateList();
    } catch (failure) {
      showNotice(failureText(failure, 'Translation failed'));
    }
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
    setRange('Custom');
    setStart('');
    setEnd('');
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
      <section className="pv-records-card">
        <h2>Chat Logs</h2>
        <span className="pv-muted">Filter and manage your chatbot conversations in one place.</span>
        <RangeChips range={range} onRange={setRange} />
        <div className="pv-row">
          <RangeDates range={range} start={start} end={end} onStart={setStart} onEnd={setEnd} />
          <SearchField label="Search conversations" value={searchText} onChange={setSearchText} />
          <label className="pv-row">
            <span className="pv-field-label">Filter by language</span>
            <select
              className="pv-select"
              value={language}
              onChange={(event) => {
                setLanguage(event.currentTarget.value);
              }}
            >
              <option value="">Language (optional)</option>
              {languageOptions(pages).map((name) => (
                <option key={name}>{name}</option>
              ))}
            </select>
          </label>
          <button type="button" className="pv-button" disabled={!active} onClick={resetFilters}>
            Reset filters
          </button>
        </div>
      </section>

      <section className="pv-records-card">
        <div className="pv-row">
          <strong>Action center</strong>
          <span className="pv-muted">Select conversations, then export, email, delete, or translate.</span>
          <span className="pv-spacer" />
          <button
            type="button"
            className="pv-button"
            disabled={chatbotId === undefined}
            onClick={() => {
              setRecipientsOpen(true);
            }}
          >
            👥 Notification recipients
          </button>
        </div>
        <div className="pv-notice" role="status">
          {notice ?? ''}
        </div>
      </section>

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

      <SelectionBar
        count={checked.size}
        noun="conversation"
        onClear={() => {
          setChecked(new Set());
        }}
      >
        <button type="button" className="pv-button" onClick={() => void exportRows([...checked], false)}>
          ⬇ Export
        </button>
        {canEdit && (
          <button type="button" className="pv-button" onClick={() => void emailChecked()}>
            ✉ Send Email
          </button>
        )}
        {canDelete && (
          <button
            type="button"
            className="pv-button"
            data-variant="danger"
            onClick={() => {
              setDeleteOpen(true);
            }}
          >
            🗑 Delete
          </button>
        )}
      </SelectionBar>

      <ConfirmDeleteDialog
        opened={deleteOpen}
        title="Delete conversations"
        count={checked.size}
        noun="conversation"
        pending={bulkDelete.isPending}
        onCancel={() => {
          setDeleteOpen(false);
        }}
        onConfirm={() => {
          bulkDelete.mutate([...checked]);
        }}
      />
      {chatbotId !== undefined && (
        <RecipientsDialog
          opened={recipientsOpen}
          onClose={() => {
            setRecipientsOpen(false);
          }}
          type="CHATLOG"
          chatbotId={chatbotId}
          description="Transcripts sent with “Email” go to these addresses. Without recipients, they fall back to the account owner."
        />
      )}
    </div>
  );
}
