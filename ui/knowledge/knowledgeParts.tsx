import { Tooltip } from '@mantine/core';
import type { ButtonHTMLAttributes } from 'react';

/** The one red line a tab shows after a failed action. */
export function FailureLine({ text }: { text: string | null }) {
  if (text === null) return null;
  return (
    <p className="pv-kn-failure" role="alert">
      {text}
    </p>
  );
}

/** The filled button every knowledge tab uses for its main action. */
export function PrimaryButton(props: ButtonHTMLAttributes<HTMLButtonElement>) {
  return <button type="button" {...props} className="pv-kn-primary" />;
}

/** Wraps a control that is off for want of rights, so the reason still shows on hover. */
export function ViewOnlyTip({ blocked, children }: { blocked: boolean; children: React.ReactNode }) {
  return (
    <Tooltip label="You have view-only access to the knowledge base" disabled={!blocked}>
      <span className="pv-kn-tip">{children}</span>
    </Tooltip>
  );
}

/** Where a tab's list goes: one line while it loads, and the empty text. */
export function ShortListState({ loading, empty, emptyText }: { loading: boolean; empty: boolean; emptyText: string }) {
  if (loading) return <span className="pv-kn-placeholder pv-kn-row-placeholder" role="status" aria-label="Loading" />;
  if (empty) return <p className="pv-muted">{emptyText}</p>;
  return null;
}
