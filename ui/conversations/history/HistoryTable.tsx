import { Menu } from '@mantine/core';
import { allRowsChecked, toggleAllRows, toggleChecked } from '../../core/records/checkedRows';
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

function stop(event: React.MouseEvent) {
  event.stopPropagation();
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
  const allChecked = allRowsChecked(rows, checked);
  const toggle = (id: string) => {
    onChecked(toggleChecked(checked, id));
  };
  return (
    <table className="pv-table">
      <thead>
        <tr>
          <th>
            <input
              type="checkbox"
              aria-label="Select all conversations"
              checked={allChecked}
              onChange={() => {
                onChecked(toggleAllRows(rows, checked));
              }}
            />
          </th>
          <th>Country</th>
          <th aria-sort={order === 'desc' ? 'descending' : 'ascending'}>
            <button type="button" className="pv-link-button" onClick={onFlipOrder}>
              {`Started ${order === 'desc' ? '↓' : '↑'}`}
            </button>
          </th>
          <th>Language</th>
          <th>Last message</th>
          <th>LLM model</th>
          <th>Action</th>
        </tr>
      </thead>
      <tbody>
        {rows.map((row) => {
          const model = row.chatbot?.aiModel?.name;
          return (
            <tr
              key={row.id}
              data-checked={checked.has(row.id) || undefined}
              onClick={() => {
                onOpen(row);
              }}
            >
              <td onClick={stop}>
                <input
                  type="checkbox"
                  aria-label={`Select conversation ${row.id}`}
                  checked={checked.has(row.id)}
                  onChange={() => {
                    toggle(row.id);
                  }}
                />
              </td>
              <td>
                <span title={countryName(row.country)} aria-label={countryName(row.country)} role="img">
                  {countryFlag(row.country)}
                </span>
              </td>
              <td>{relativeAge(startedAt(row))}</td>
              <td>
                {row.translationStatus === 'TRANSLATING'
                  ? 'Translating…'
                  : displayLanguage(row.detectedLanguage) || '-'}
              </td>
              <td className="pv-ellipsis">{lastMessagePreview(row)}</td>
              <td>
                {model !== undefined && model !== '' ? (
                  <>
                    <span className="pv-gold-dot">●</span> {model}
                  </>
                ) : (
                  '—'
                )}
              </td>
              <td onClick={stop}>
                <Menu position="bottom-end">
                  <Menu.Target>
                    <button type="button" className="pv-link-button" aria-label="Conversation actions">
                      ⋯
                    </button>
                  </Menu.Target>
                  <Menu.Dropdown>
                    <Menu.Item
                      onClick={() => {
                        onOpen(row);
                      }}
                    >
                      View conversation
                    </Menu.Item>
                    <Menu.Item
                      onClick={() => {
                        onExport(row);
                      }}
                    >
                      Export CSV
                    </Menu.Item>
                    <Menu.Item
                      disabled={!canEdit}
                      onClick={() => {
                        onEmail(row);
                      }}
                    >
                      {sentId === row.id ? 'Sent ✓' : 'Send email'}
                    </Menu.Item>
                  </Menu.Dropdown>
                </Menu>
              </td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}
