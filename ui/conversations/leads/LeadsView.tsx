import { Menu } from '@mantine/core';
import { useMutation, useQueryClient } from '@tanstack/react-query';
import { useState } from 'react';
import { api } from '../../core/api/ApiClient';
import { exportTextFile } from '../../core/files/exportFile';
import { usePermissions } from '../../core/permissions/usePermissions';
import { ViewOnlyBanner } from '../../core/permissions/ViewOnlyBanner';
import { allRowsChecked, toggleAllRows, toggleChecked } from '../../core/records/checkedRows';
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
import { SearchField } from '../../core/records/SearchField';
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
const NOTICE_MS = 3500;
const SENT_MARK_MS = 2500;

export default function LeadsView() {
  const { bot } = useCurrentBot();
  const chatbotId = bot?.id;
  const permissions = usePermissions();
  const canEdit = permissions.can('manageLeads', 'edit');
  const canDelete = permissions.can('manageLeads', 'delete');
  const queryClient = useQueryClient();

  const [searchText, setSearchText] = useState('');
  const search = useDebouncedValue(searchText.trim(), SEARCH_DELAY_MS);
  const [range, setRange] = useState<DateRange>('30 days');
  const [start, setStart] = useState('');
  const [end, setEnd] = useState('');
  // A new search, bot or range starts again from the first fifty; another bot's checks never carry over.
  const [pageSize, setPageSize] = useKeyedState(`${chatbotId ?? ''}|${range}|${search}`, LEADS_PAGE_STEP);
  const [checked, setChecked] = useKeyedState<ReadonlySet<string>>(`${chatbotId ?? ''}|${range}`, new Set());
  const [openLead, setOpenLead] = useState<Lead | null>(null);
  const [recipientsOpen, setRecipientsOpen] = useState(false);
  const [deleteOpen, setDeleteOpen] = useState(false);
  const [sentId, markSent] = useTimedValue<string>(SENT_MARK_MS);
  const [notice, showNotice] = useTimedValue<string>(NOTICE_MS);

  const list = useLeadsList(chatbotId, pageSize, search, range, start, end);
  const leads = list.leads;
  const total = list.data?.pagination?.totalDocs ?? leads.length;
  const filtersActive = searchText !== '' || range !== '30 days' || start !== '';
  const allChecked = allRowsChecked(leads, checked);
  const dates = () => rangeQuery(range, start, end);

  const runExport = async (ids: string[] | null) => {
    if (!chatbotId) return;
    try {
      const csv = await exportLeadsCsv(api, leadExportParams(chatbotId, search, dates(), ids));
      const written = await exportTextFile(leadsFileName(bot.name), csv);
      if (written) showNotice(ids === null ? 'Exported all leads' : `Exported ${ids.length} leads`);
    } catch (failure) {
      showNotice(failureText(failure, 'Export failed'));
    }
  };

  const emailOne = async (lead: Lead) => {
    if (!canEdit) return;
    try {
      showNotice(oneLeadMailedNotice(await emailLead(api, lead.id)));
      markSent(lead.id);
    } catch (failure) {
      showNotice(failureText(failure, 'Email failed'));
    }
  };

  const emailChecked = async () => {
    if (!chatbotId || !canEdit) return;
    const ids = [...checked];
    try {
      const result = await emailLeads(api, leadExportParams(chatbotId, search, dates(), ids));
      showNotice(
        result.usedFallbackToOwner === true ? OWNER_FALLBACK_NOTICE : `Emailed ${ids.length} leads to recipients`,
      );
    } catch (failure) {
      showNotice(failureText(failure, 'Email failed'));
    }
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

  const toggle = (id: string) => {
    setChecked(toggleChecked(checked, id));
  };

  const resetFilters = () => {
    setSearchText('');
    setRange('30 days');
    setStart('');
    setEnd('');
    setChecked(new Set());
  };

  return (
    <div className="pv-records">
      <section className="pv-records-card">
        <h2>Leads</h2>
        <span className="pv-muted">Everyone who shared their contact details with your agent.</span>
        <RangeChips range={range} onRange={setRange} />
        <div className="pv-row">
          <RangeDates range={range} start={start} end={end} onStart={setStart} onEnd={setEnd} />
          <SearchField
            label="Search leads"
            placeholder="Search leads by name, email, or message"
            value={searchText}
            onChange={setSearchText}
          />
          <button type="button" className="pv-button" disabled={!filtersActive} onClick={resetFilters}>
            Reset filters
          </button>
        </div>
      </section>

      <section className="pv-records-card">
        <div className="pv-row">
          <strong>Action center</strong>
          <span className="pv-muted">Select leads, then export, email, or delete.</span>
          <span className="pv-spacer" />
          <button
            type="button"
            className="pv-button"
            disabled={leads.length === 0}
            onClick={() => void runExport(null)}
          >
            ⬇ Export all
          </button>
          <button
            type="button"
            className="pv-button"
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

      {!canEdit && !canDelete && <ViewOnlyBanner phrase="email or delete leads" />}

      <section className="pv-records-card">
        <table className="pv-table">
          <thead>
            <tr>
              <th>
                <input
                  type="checkbox"
                  aria-label="Select all leads"
                  checked={allChecked}
                  onChange={() => {
                    setChecked(toggleAllRows(leads, checked));
                  }}
                />
              </th>
              <th>Name</th>
              <th>Email</th>
              <th>Phone</th>
              <th>Date & time</th>
              <th>Action</th>
            </tr>
          </thead>
          <tbody>
            {leads.map((lead) => (
              <tr
                key={lead.id}
                data-checked={checked.has(lead.id) || undefined}
                onClick={() => {
                  setOpenLead(lead);
                }}
              >
                <td
                  onClick={(event) => {
                    event.stopPropagation();
                  }}
                >
                  <input
                    type="checkbox"
                    aria-label={`Select ${orDash(lead.name ?? lead.email)}`}
                    checked={checked.has(lead.id)}
                    onChange={() => {
                      toggle(lead.id);
                    }}
                  />
                </td>
                <td>{orDash(lead.name)}</td>
                <td>{orDash(lead.email)}</td>
                <td>{leadPhone(lead)}</td>
                <td>{leadDate(lead.createdAt)}</td>
                <td
                  onClick={(event) => {
                    event.stopPropagation();
                  }}
                >
                  <Menu position="bottom-end">
                    <Menu.Target>
                      <button type="button" className="pv-link-button" aria-label="Lead actions">
                        ⋯
                      </button>
                    </Menu.Target>
                    <Menu.Dropdown>
                      <Menu.Item
                        onClick={() => {
                          setOpenLead(lead);
                        }}
                      >
                        View lead details
                      </Menu.Item>
                      <Menu.Item onClick={() => void runExport([lead.id])}>Export CSV</Menu.Item>
                      <Menu.Item disabled={!canEdit} onClick={() => void emailOne(lead)}>
                        {sentId === lead.id ? 'Sent ✓' : 'Send email'}
                      </Menu.Item>
                    </Menu.Dropdown>
                  </Menu>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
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

      <SelectionBar
        count={checked.size}
        noun="lead"
        onClear={() => {
          setChecked(new Set());
        }}
      >
        <button type="button" className="pv-button" onClick={() => void runExport([...checked])}>
          ⬇ Export CSV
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

      <LeadDialog
        lead={openLead}
        onClose={() => {
          setOpenLead(null);
        }}
        canEmail={canEdit}
        sent={openLead !== null && sentId === openLead.id}
        onEmail={(lead) => void emailOne(lead)}
      />
      <ConfirmDeleteDialog
        opened={deleteOpen}
        title="Delete leads"
        count={checked.size}
        noun="lead"
        pending={remove.isPending}
        onCancel={() => {
          setDeleteOpen(false);
        }}
        onConfirm={() => {
          remove.mutate([...checked]);
        }}
      />
      {chatbotId !== undefined && (
        <RecipientsDialog
          opened={recipientsOpen}
          onClose={() => {
            setRecipientsOpen(false);
          }}
          type="LEAD"
          chatbotId={chatbotId}
          description="New-lead alerts and emailed lead exports go to these addresses. Without recipients, they fall back to the account owner."
        />
      )}
    </div>
  );
}
