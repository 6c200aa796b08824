import { Menu } from '@mantine/core';
import { type MouseEvent, type ReactNode, useRef } from 'react';
import { allRowsChecked, toggleAllRows, toggleChecked } from './checkedRows';
import { useWindowedRows } from './useWindowedRows';

// A row of one line of text with its check box and menu button.
const ROW_PX = 45;

export interface RecordColumn<T> {
  /** The head cell: a text, or a control such as a sort button. */
  head: ReactNode;
  /** Set on the column the list is sorted by. */
  sort?: 'ascending' | 'descending';
  cell: (row: T) => ReactNode;
  className?: string;
}

interface Props<T extends { id: string }> {
  rows: readonly T[];
  columns: readonly RecordColumn<T>[];
  checked: ReadonlySet<string>;
  onChecked: (next: Set<string>) => void;
  /** The head check box's name, "Select all leads". */
  selectAllLabel: string;
  /** A row check box's name, "Select Maya Chen". */
  rowLabel: (row: T) => string;
  onOpen: (row: T) => void;
  /** The row menu button's name, "Lead actions". */
  actionsLabel: string;
  /** The row menu's items (`Menu.Item`s). */
  actions: (row: T) => ReactNode;
}

function stop(event: MouseEvent) {
  event.stopPropagation();
}

/**
 * A table of records: a check box per row and in the head (which changes only
 * the rows shown), the columns, and a menu of actions per row; a click on a
 * row opens it. A long table renders only the rows near the viewport; its
 * row count and each row's place stay announced (aria-rowcount, aria-rowindex).
 */
export function RecordTable<T extends { id: string }>({
  rows,
  columns,
  checked,
  onChecked,
  selectAllLabel,
  rowLabel,
  onOpen,
  actionsLabel,
  actions,
}: Props<T>) {
  const body = useRef<HTMLTableSectionElement>(null);
  const rowWindow = useWindowedRows(rows.length, body, ROW_PX);
  const shown = rowWindow
    ? rowWindow.indexes.flatMap((index) => {
        const row = rows[index];
        return row ? [{ row, index }] : [];
      })
    : rows.map((row, index) => ({ row, index }));
  const columnCount = columns.length + 2;
  return (
    <table className="pv-table" aria-rowcount={rows.length + 1}>
      <thead>
        <tr aria-rowindex={1}>
          <th>
            <input
              type="checkbox"
              className="pv-check"
              aria-label={selectAllLabel}
              checked={allRowsChecked(rows, checked)}
              onChange={() => {
                onChecked(toggleAllRows(rows, checked));
              }}
            />
          </th>
          {columns.map((column, i) => (
            <th key={i} aria-sort={column.sort}>
              {column.head}
            </th>
          ))}
          <th>Action</th>
        </tr>
      </thead>
      <tbody ref={body}>
        {rowWindow && rowWindow.before > 0 && <SpacerRow px={rowWindow.before} columns={columnCount} />}
        {shown.map(({ row, index }) => (
          <tr
            key={row.id}
            ref={rowWindow?.measure}
            data-index={index}
            aria-rowindex={index + 2}
            data-checked={checked.has(row.id) || undefined}
            onClick={() => {
              onOpen(row);
            }}
          >
            <td onClick={stop}>
              <input
                type="checkbox"
                className="pv-check"
                aria-label={rowLabel(row)}
                checked={checked.has(row.id)}
                onChange={() => {
                  onChecked(toggleChecked(checked, row.id));
                }}
              />
            </td>
            {columns.map((column, i) => (
              <td key={i} className={column.className}>
                {column.cell(row)}
              </td>
            ))}
            <td onClick={stop}>
              <Menu position="bottom-end">
                <Menu.Target>
                  <button type="button" className="pv-link-button" aria-label={actionsLabel}>
                    ⋯
                  </button>
                </Menu.Target>
                <Menu.Dropdown>{actions(row)}</Menu.Dropdown>
              </Menu>
            </td>
          </tr>
        ))}
        {rowWindow && rowWindow.after > 0 && <SpacerRow px={rowWindow.after} columns={columnCount} />}
      </tbody>
    </table>
  );
}

/** Holds the place of the rows not rendered; hidden from assistive technology. */
function SpacerRow({ px, columns }: { px: number; columns: number }) {
  return (
    <tr aria-hidden="true" className="pv-table-spacer">
      <td colSpan={columns} style={{ height: px, padding: 0, border: 0 }} />
    </tr>
  );
}

/** The row menu most record lists have: open it, export it, e-mail it ("Sent ✓" for a moment after). */
export function ViewExportEmailItems({
  viewLabel,
  onView,
  onExport,
  onEmail,
  canEmail,
  sent,
}: {
  viewLabel: string;
  onView: () => void;
  onExport: () => void;
  onEmail: () => void;
  canEmail: boolean;
  sent: boolean;
}) {
  return (
    <>
      <Menu.Item onClick={onView}>{viewLabel}</Menu.Item>
      <Menu.Item onClick={onExport}>Export CSV</Menu.Item>
      <Menu.Item disabled={!canEmail} onClick={onEmail}>
        {sent ? 'Sent ✓' : 'Send email'}
      </Menu.Item>
    </>
  );
}
