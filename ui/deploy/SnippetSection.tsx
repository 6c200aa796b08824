import { CodeBox } from './CodeBox';
import { CopyButton } from './CopyButton';

export function WidgetSection({ snippet }: { snippet: string }) {
  return (
    <section className="pv-records-card pv-dp-card" aria-labelledby="pv-dp-widget">
      <div className="pv-dp-head">
        <div>
          <h2 id="pv-dp-widget">Website widget</h2>
          <p className="pv-muted">
            Add a floating chat button to your website — paste this before <strong>{'</body>'}</strong>.
          </p>
        </div>
        <CopyButton text={snippet} />
      </div>
      <CodeBox snippet={snippet} name="Widget snippet" />
      <p className="pv-muted">
        The launcher inherits your Appearance settings — accent color, launcher side and branding.
      </p>
    </section>
  );
}

export function EmbedSection({ snippet }: { snippet: string }) {
  return (
    <section className="pv-records-card pv-dp-card" aria-labelledby="pv-dp-embed">
      <div className="pv-dp-head">
        <div>
          <h2 id="pv-dp-embed">Embedded chat box</h2>
          <p className="pv-muted">Place chat directly inside your page layout with an iframe.</p>
        </div>
        <CopyButton text={snippet} />
      </div>
      <CodeBox snippet={snippet} name="Iframe snippet" />
      <p className="pv-muted">Recommended minimum size is 360 × 560. The box is responsive below that width.</p>
    </section>
  );
}
