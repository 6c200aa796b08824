import type { ReactNode } from 'react';

/** The card over a record list: what can be done with selected rows, the view's own buttons, and its notice line. */
export function ActionCenter({
  description,
  notice,
  children,
}: {
  description: string;
  /** What the last action came to; announced politely. */
  notice: string | null;
  children?: ReactNode;
}) {
  return (
    <section className="pv-records-card">
      <div className="pv-row">
        <strong>Action center</strong>
        <span className="pv-muted">{description}</span>
        <span className="pv-spacer" />
        {children}
      </div>
      <div className="pv-notice" role="status">
        {notice ?? ''}
      </div>
    </section>
  );
}
