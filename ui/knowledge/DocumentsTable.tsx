import { IconInfoCircle } from '@tabler/icons-react';
import { Tooltip } from '@mantine/core';
import { formatThousands } from '../core/format/numbers';
import { allRowsChecked, toggleAllRows, toggleChecked } from '../core/records/checkedRows';
import type { DocumentSortKey, KnowledgeDocument } from './api';
import type { DocumentSort } from './documentList';
import { shortDate } from './documentList';
import { documentKindGlyph, documentStatusLook, formatFileSize } from './sourceRules';

interface Props {
  rows: readonly KnowledgeDocument[];
  loading: boolean;
  emptyText: string;
  sort: DocumentSort;
  onSort: (key: DocumentSortKey) => void;
  checked: ReadonlySet<string>;
  onChecked: (next: Set<string>) => void;
  onOpen: (doc: KnowledgeDocument) => void;
}

const LOADING_ROWS = 4;
const COLUMN_COUNT = 8;

function SortHeader({
  label,
  sortKey,
  sort,
  onSort,
}: {
  label: string;
  sortKey: DocumentSortKey;
  sort: DocumentSort;
  onSort: (key: DocumentSortKey) => void;
}) {
  const active = sort.key === sortKey;
  return (
    <th aria-sort={active ? (sort.order === 'asc' ? 'ascending' : 'descending') : 'none'}>
      <button
        type="button"
        className="pv-kn-sort"
        onClick={() => {
          onSort(sortKey);
        }}
      >
        {label}
        {active && <span aria-hidden="true">{sort.order === 'asc' ? ' ↑' : ' ↓'}</span>}
      </button>
    </th>
  );
}

function StatusCell({ doc }: { doc: KnowledgeDocument }) {
  const look = documentStatusLook(doc.status);
  const why = doc.status === 'FAILED' ? (doc.errorMessage ?? '').trim() : '';
  return (
    <span className="pv-kn-status">
      <span className="pv-kn-dot" style={{ background: look.color }} aria-hidden="true" />
      {look.label}
      {why !== '' && (
        <Tooltip label={why} multiline maw={320} events={{ hover: true, focus: true, touch: true }}>
          <span className="pv-kn-why" tabIndex={0} role="img" aria-label={why}>
            <IconInfoCircle size={15} stroke={1.75} aria-hidden="true" />
          </span>
        </Tooltip>
      )}
    </span>
  );
}

/** The documents of one page, with sortable headers; the head box checks or clears this page only. */
export function DocumentsTable({ rows, loading, emptyText, sort, onSort, checked, onChecked, onOpen }: Props) {
  const header = { sort, onSort };
  return (
    <table className="pv-table pv-kn-table">
      <thead>
        <tr>
          <th>
            <input
              type="checkbox"
              className="pv-check"
              aria-label="Select all documents"
              checked={allRowsChecked(rows, checked)}
              disabled={rows.length === 0}
              onChange={() => {
                onChecked(toggleAllRows(rows, checked));
              }}
            />
          </th>
          <th>Type</th>
          <SortHeader label="Name" sortKey="fileName" {...header} />
          <SortHeader label="Status" sortKey="status" {...header} />
          <SortHeader label="Characters" sortKey="charCount" {...header} />
          <th>Size</th>
          <SortHeader label="Added" sortKey="createdAt" {...header} />
          <SortHeader label="Trained" sortKey="completedAt" {...header} />
        </tr>
      </thead>
      <tbody>
        {loading &&
          Array.from({ length: LOADING_ROWS }, (_, i) => (
            <tr key={i} aria-hidden="true">
              <td colSpan={COLUMN_COUNT}>
                <span className="pv-kn-placeholder pv-kn-row-placeholder" />
              </td>
            </tr>
          ))}
        {!loading && rows.length === 0 && (
          <tr>
            <td colSpan={COLUMN_COUNT} className="pv-table-state">
              {emptyText}
            </td>
          </tr>
        )}
        {rows.map((doc) => {
          const kind = documentKindGlyph(doc);
          const name = doc.fileName ?? 'Untitled';
          return (
            <tr key={doc.id} data-checked={checked.has(doc.id) || undefined}>
              <td>
                <input
                  type="checkbox"
                  className="pv-check"
                  aria-label={`Select ${name}`}
                  checked={checked.has(doc.id)}
                  onChange={() => {
                    onChecked(toggleChecked(checked, doc.id));
                  }}
                />
              </td>
              <td>
                <span role="img" aria-label={kind.label}>
                  {kind.glyph}
                </span>
              </td>
              <td>
                <button
                  type="button"
                  className="pv-link-button pv-kn-name"
                  onClick={() => {
                    onOpen(doc);
                  }}
                >
                  {name}
                </button>
              </td>
              <td>
                <StatusCell doc={doc} />
              </td>
              <td>{doc.charCount === undefined ? '–' : formatThousands(doc.charCount)}</td>
              <td>{doc.fileSize === undefined ? '–' : formatFileSize(doc.fileSize)}</td>
              <td>{shortDate(doc.uploadedAt)}</td>
              <td>{shortDate(doc.processedAt)}</td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}
