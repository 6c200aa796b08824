import './palette.css';
import { Modal, TextInput } from '@mantine/core';
import { useId } from 'react';
import type { ViewId } from '../permissions/views';
import { useQuickPalette } from './useQuickPalette';

interface QuickPaletteProps {
  opened: boolean;
  onClose: () => void;
  views: readonly { id: ViewId; label: string }[];
  navigate: (view: ViewId) => void;
}

/**
 * Ctrl K: ask the current bot, open a view or switch bots without the mouse.
 * The text field keeps the focus (the dialog traps it) and points at the
 * highlighted entry, so arrows move and Enter picks as in any combo box.
 */
export function QuickPalette({ opened, onClose, views, navigate }: QuickPaletteProps) {
  return (
    <Modal
      opened={opened}
      onClose={onClose}
      title="Quick palette"
      size="lg"
      yOffset="12vh"
      classNames={{ content: 'pv-palette' }}
      closeButtonProps={{ 'aria-label': 'Close palette' }}
    >
      {/* Mounted only while open, so every opening starts with an empty field. */}
      <PaletteBody onClose={onClose} views={views} navigate={navigate} />
    </Modal>
  );
}

function PaletteBody({ onClose, views, navigate }: Omit<QuickPaletteProps, 'opened'>) {
  const palette = useQuickPalette({ close: onClose, views, navigate });
  const listId = useId();
  const optionId = (id: string) => `${listId}-${id}`;
  const active = palette.items[palette.highlight];
  return (
    <>
      <TextInput
        data-autofocus
        role="combobox"
        aria-label="Ask the current bot, or type a view or bot name"
        aria-expanded
        aria-controls={listId}
        aria-autocomplete="list"
        aria-activedescendant={active ? optionId(active.id) : undefined}
        placeholder="Ask a question or jump to…"
        value={palette.query}
        onChange={(event) => {
          palette.setQuery(event.currentTarget.value);
        }}
        onKeyDown={palette.onKeyDown}
      />
      <ul id={listId} role="listbox" aria-label="Palette entries" className="pv-palette-list">
        {palette.items.map((item, index) => (
          // Picked with the keyboard from the text field; a click is a convenience.
          <li
            key={item.id}
            id={optionId(item.id)}
            role="option"
            aria-selected={index === palette.highlight}
            className="pv-palette-item"
            data-kind={item.kind}
            onMouseEnter={() => {
              palette.setHighlight(index);
            }}
            onClick={() => {
              palette.pick(item);
            }}
          >
            {item.label}
          </li>
        ))}
      </ul>
      {palette.items.length === 0 && (
        <p className="pv-palette-empty" role="status">
          {palette.loadingChatbots ? 'Loading bots…' : 'Nothing matches — type a question once a bot exists.'}
        </p>
      )}
    </>
  );
}
