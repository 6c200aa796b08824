import type { ReactNode } from 'react';

interface Props {
  count: number;
  /** "conversation" or "lead"; an "s" is added above one. */
  noun: string;
  onClear: () => void;
  children: ReactNode;
}

/** The floating bar over a record table while rows are checked. */
export function SelectionBar({ count, noun, onClear, children }: Props) {
  if (count === 0) return null;
  return (
    <div className="pv-selection-bar" role="toolbar" aria-label="Selected rows">
      <span aria-hidden="true">✓</span>
      <span>{`${count} ${noun}${count > 1 ? 's' : ''} selected`}</span>
      <button type="button" className="pv-link-button" onClick={onClear}>
        Clear
      </button>
      {children}
    </div>
  );
}
