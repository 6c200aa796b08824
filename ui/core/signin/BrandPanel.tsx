import { startWindowDrag } from '../frame/dragRegion';

/** The left half on wide windows; it doubles as a handle for moving the window. */
export function BrandPanel() {
  return (
    <aside className="pv-signin-brand" data-drag-region onMouseDown={startWindowDrag}>
      <h2 className="pv-signin-brand-heading">Your Smartest AI Assistant</h2>
      <p className="pv-signin-brand-text">
        Turn institutional knowledge into AI-powered expertise — create secure, domain-specific assistants for both
        customer-facing support and complex internal consultations
      </p>
      <img
        className="pv-signin-brand-img"
        src="/brand/sidebar-img.jpg"
        alt=""
        width={600}
        height={900}
        decoding="async"
        draggable={false}
      />
    </aside>
  );
}
