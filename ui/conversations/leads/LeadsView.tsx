import { useMutation, useQueryClient } from '@tanstack/react-query';
import { useState } from 'react';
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
import { useDateRange } from '../../core/records/useDateRange';
import { ListFooter } from '../../core/records/ListFooter';
import { type RecordColumn, RecordTable, ViewExportEmailItems } from '../../core/records/RecordTable';
import { TableState } from '../../core/records/TableState';
import { useCurrentChatbot } from '../../core/chatbots/useCurrentChatbot';
import { useKeyedState } from '../../core/records/useKeyedState';
import { useDebouncedValue, useTimedValue } from '../../core/records/useTimedFlag';
import '../../core/records/records.css';
import {
  deleteLeads,
  leadsAll,
  emailLead,
  emailLeads,
  exportLeadsCsv,
  type Lead,
  leadExportParams,
  LEADS_PAGE_STEP,
} from './api';
import { LeadDialog } from './LeadDialog';
import { leadDate, leadPhone, leadsFileName, oneLeadMailedNotice, orDash, OWNER_FALLBACK_NOTICE } from './leadDisplay';
import { useLeadsList } from './useLeadsList';

const SEARCH_DELAY_MS = 350;

const LEAD_COLUMNS: RecordColumn<Lead>[] = [
  { head: 'Name', cell: (lead) => orDash(lead.name) },
  { head: 'Email', cell: (lead) => orDash(lead.email) },
  { head: 'Phone', cell: leadPhone },
  { head: 'Date & time', cell: (lead) => leadDate(lead.createdAt) },
];
const NOTICE_MS = 3500;
const SENT_MARK_MS = 2500;

export default function LeadsView() {
  const { chatbot } = useCurrentChatbot();
  const chatbotId = chatbot?.id;
  const permissions = usePermissions();
  const canEdit = permissions.can('manageLeads', 'edit');
  const canDelete = permissions.can('manageLeads', 'delete');
  const queryClient = useQueryClient();

  const [searchText, setSearchText] = useState('');
  const search = useDebouncedValue(searchText.trim(), SEARCH_DELAY_MS);
  const period = useDateRange('30 days');
  const { range, start, end } = period;
  // A new search, bot or range starts again from the first fifty; another bot's checks never carry over.
  const [pageSize, setPageSize] = useKeyedState(`${chatbotId ?? ''}|${range}|${search}`, LEADS_PAGE_STEP);
  const [checked, setChecked] = useKeyedState<ReadonlySet<string>>(`${chatbotId ?? ''}|${range}`, new Set());
  const [openLead, setOpenLead] = useState<Lead | null>(null);
  const [deleteOpen, setDeleteOpen] = useState(false);
  const [sentId, markSent] = useTimedValue<string>(SENT_MARK_MS);
  const [notice, showNotice] = useTimedValue<string>(NOTICE_MS);

  const list = useLeadsList(chatbotId, pageSize, search, range, start, end);
  const leads = list.leads;
  const total = list.data?.pagination?.totalDocs ?? leads.length;
  const filtersActive = searchText !== '' || period.changed;

  const report = noticeReporter(showNotice);

  const runExport = async (ids: string[] | null) => {
    if (!chatbotId) return;
    await report('Export failed', async () => {
      const csv = await exportLeadsCsv(api, leadExportParams(chatbotId, search, period.query(), ids));
      const written = await exportTextFile(leadsFileName(chatbot.name), csv);
      if (!written) return null;
      return ids === null ? 'Exported all leads' : `Exported ${ids.length} leads`;
    });
  };

  const emailOne = async (lead: Lead) => {
    if (!canEdit) return;
    await report('Email failed', async () => {
      const notice = oneLeadMailedNotice(await emailLead(api, lead.id));
      markSent(lead.id);
      return notice;
    });
  };

  const emailChecked = async () => {
    if (!chatbotId || !canEdit) return;
    const ids = [...checked];
    await report('Email failed', async () => {
      const result = await emailLeads(api, leadExportParams(chatbotId, search, period.query(), ids));
      return result.usedFallbackToOwner === true ? OWNER_FALLBACK_NOTICE : `Emailed ${ids.length} leads to recipients`;
    });
  };

  const remove = useMutation({
    mutationFn: (ids: string[]) => deleteLeads(api, chatbotId ?? '', ids, search),
    onSuccess: async () => {
      setChecked(new Set());
      setDeleteOpen(false);
      showNotice('Leads deleted');
      await queryClient.invalidateQueries({ queryKey: leadsAll });
    },
    onError: (failure) => {
      setDeleteOpen(false);
      showNotice(failureText(failure, 'Delete failed'));
    },
  });

  const resetFilters = () => {
    setSearchText('');
    period.reset();
    setChecked(new Set());
  };

  return (
    <div className="pv-records">
      <FilterCard
        title="Leads"
        description="Everyone who shared their contact details with your agent."
        period={period}
        searchLabel="Search leads"
        searchPlaceholder="Search leads by name, email, or message"
        search={searchText}
        onSearch={setSearchText}
        active={filtersActive}
        onReset={resetFilters}
      />

      <ActionCenter description="Select leads, then export, email, or delete." notice={notice}>
        <button type="button" className="pv-button" disabled={leads.length === 0} onClick={() => void runExport(null)}>
          ⬇ Export all
        </button>
        <RecipientsButton
          chatbotId={chatbotId}
          type="LEAD"
          description="New-lead alerts and emailed lead exports go to these addresses. Without recipients, they fall back to the account owner."
        />
      </ActionCenter>

      {!canEdit && !canDelete && <ViewOnlyBanner phrase="email or delete leads" />}

      <section className="pv-records-card">
        <RecordTable
          rows={leads}
          columns={LEAD_COLUMNS}
          checked={checked}
          onChecked={setChecked}
          selectAllLabel="Select all leads"
          rowLabel={(lead) => `Select ${orDash(lead.name ?? lead.email)}`}
          onOpen={setOpenLead}
          actionsLabel="Lead actions"
          actions={(lead) => (
            <ViewExportEmailItems
              viewLabel="View lead details"
              onView={() => {
                setOpenLead(lead);
              }}
              onExport={() => void runExport([lead.id])}
              onEmail={() => void emailOne(lead)}
              canEmail={canEdit}
              sent={sentId === lead.id}
            />
          )}
        />
        <TableState
          loading={list.enabled && list.isPending}
          loadingText="Loading leads…"
          failure={list.isError && leads.length === 0 ? failureText(list.error, 'Couldn’t load leads.') : null}
          retrying={list.isFetching}
          onRetry={() => void list.refetch()}
          empty={list.enabled && list.isSuccess && leads.length === 0}
          emptyText={
            filtersActive
              ? 'No leads match your filters.'
              : 'No leads yet — they appear when visitors share contact details.'
          }
        />
        <ListFooter
          countText={list.enabled ? `${total} lead${total === 1 ? '' : 's'}` : ''}
          hasMore={list.enabled && list.data?.pagination?.hasNextPage === true}
          loadingMore={list.isFetching}
          loadMoreFailed={list.loadMoreFailed}
          onLoadMore={() => {
            if (list.loadMoreFailed) void list.refetch();
            else setPageSize((size) => size + LEADS_PAGE_STEP);
          }}
        />
      </section>

      <BulkActions
        count={checked.size}
        noun="lead"
        onClear={() => {
          setChecked(new Set());
        }}
        exportLabel="⬇ Export CSV"
        onExport={() => void runExport([...checked])}
        onEmail={canEdit ? () => void emailChecked() : undefined}
        deletion={
          canDelete
            ? {
                title: 'Delete leads',
                open: deleteOpen,
                setOpen: setDeleteOpen,
                pending: remove.isPending,
                onConfirm: () => {
                  remove.mutate([...checked]);
                },
              }
            : undefined
        }
      />

      <LeadDialog
        lead={openLead}
        onClose={() => {
          setOpenLead(null);
        }}
        canEmail={canEdit}
        sent={openLead !== null && sentId === openLead.id}
        onEmail={(lead) => void emailOne(lead)}
      />
    </div>
  );
}
