import type { FrameViewProps } from '../core/frame/viewRegistry';

/** Stands in for a view whose work has not landed yet. */
export default function ViewPlaceholder({ label }: FrameViewProps) {
  return (
    <div className="pv-center">
      <section className="pv-placeholder">
        <h1>{label}</h1>
        <p>This view is on its way.</p>
      </section>
    </div>
  );
}
