import { type RecordColumn, RecordTable, ViewExportEmailItems } from '../../core/records/RecordTable';
import type { Conversation } from '../types';
import {
  countryFlag,
  countryName,
  displayLanguage,
  lastMessagePreview,
  relativeAge,
  type SortOrder,
  startedAt,
} from './historyRows';

interface Props {
  rows: Conversation[];
  checked: ReadonlySet<string>;
  onChecked: (next: ReadonlySet<string>) => void;
  order: SortOrder;
  onFlipOrder: () => void;
  onOpen: (row: Conversation) => void;
  onExport: (row: Conversation) => void;
  onEmail: (row: Conversation) => void;
  sentId: string | null;
  canEdit: boolean;
}

function modelCell(row: Conversation) {
  const model = row.chatbot?.aiModel?.name;
  if (model === undefined || model === '') return '—';
  return (
    <>
      <span className="pv-gold-dot">●</span> {model}
    </>
  );
}

export function HistoryTable({
  rows,
  checked,
  onChecked,
  order,
  onFlipOrder,
  onOpen,
  onExport,
  onEmail,
  sentId,
  canEdit,
}: Props) {
  const columns: RecordColumn<Conversation>[] = [
    {
      head: 'Country',
      cell: (row) => (
        <span title={countryName(row.country)} aria-label={countryName(row.country)} role="img">
          {countryFlag(row.country)}
        </span>
      ),
    },
    {
      head: (
        <button type="button" className="pv-link-button" onClick={onFlipOrder}>
          {`Started ${order === 'desc' ? '↓' : '↑'}`}
        </button>
      ),
      sort: order === 'desc' ? 'descending' : 'ascending',
      cell: (row) => relativeAge(startedAt(row)),
    },
    {
      head: 'Language',
      cell: (row) =>
        row.translationStatus === 'TRANSLATING' ? 'Translating…' : displayLanguage(row.detectedLanguage) || '-',
    },
    { head: 'Last message', cell: lastMessagePreview, className: 'pv-ellipsis' },
    { head: 'LLM model', cell: modelCell },
  ];
  return (
    <RecordTable
      rows={rows}
      columns={columns}
      checked={checked}
      onChecked={onChecked}
      selectAllLabel="Select all conversations"
      rowLabel={(row) => `Select conversation ${row.id}`}
      onOpen={onOpen}
      actionsLabel="Conversation actions"
      actions={(row) => (
        <ViewExportEmailItems
          viewLabel="View conversation"
          onView={() => {
            onOpen(row);
          }}
          onExport={() => {
            onExport(row);
          }}
          onEmail={() => {
            onEmail(row);
          }}
          canEmail={canEdit}
          sent={sentId === row.id}
        />
      )}
    />
  );
}
