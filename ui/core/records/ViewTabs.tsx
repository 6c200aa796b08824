import { useRef } from 'react';
import { tabAfterKey } from './tabKeys';

export interface ViewTabInfo<T extends string> {
  id: T;
  label: string;
  /** A glyph before the label, hidden from screen readers (the label names the tab). */
  icon?: string;
}

interface ViewTabsProps<T extends string> {
  tabs: readonly ViewTabInfo<T>[];
  value: T;
  onChange: (tab: T) => void;
  /** The strip's accessible name. */
  label: string;
  /** Makes the ids of the tabs and of their panel (see `viewTabPanelProps`) unique on the page. */
  idPrefix: string;
}

/**
 * A view's tab strip: one tab stop, arrows/Home/End move and select, the selected
 * tab names the panel below it.
 */
export function ViewTabs<T extends string>({ tabs, value, onChange, label, idPrefix }: ViewTabsProps<T>) {
  const buttons = useRef(new Map<T, HTMLButtonElement>());
  return (
    <div className="pv-tabs" role="tablist" aria-label={label}>
      {tabs.map((info) => (
        <button
          key={info.id}
          ref={(node) => {
            if (node === null) buttons.current.delete(info.id);
            else buttons.current.set(info.id, node);
          }}
          type="button"
          role="tab"
          id={`${idPrefix}-tab-${info.id}`}
          aria-controls={`${idPrefix}-panel`}
          aria-selected={value === info.id}
          tabIndex={value === info.id ? 0 : -1}
          className="pv-tab"
          onClick={() => {
            onChange(info.id);
          }}
          onKeyDown={(event) => {
            const next = tabAfterKey(tabs, value, event.key);
            if (next === null) return;
            event.preventDefault();
            onChange(next);
            buttons.current.get(next)?.focus();
          }}
        >
          {info.icon !== undefined && <span aria-hidden="true">{info.icon} </span>}
          {info.label}
        </button>
      ))}
    </div>
  );
}

/** The attributes of the panel a `ViewTabs` strip with the same prefix controls. */
export const viewTabPanelProps = (idPrefix: string, value: string) => ({
  role: 'tabpanel' as const,
  id: `${idPrefix}-panel`,
  'aria-labelledby': `${idPrefix}-tab-${value}`,
});
