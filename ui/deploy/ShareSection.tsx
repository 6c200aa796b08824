import { openExternalUrl } from '../core/links/openExternalUrl';
import { CopyButton } from './CopyButton';
import { QrCode } from './QrCode';
import type { QrMatrix } from './encodeQr';

interface ShareSectionProps {
  shareLink: string;
  qr: QrMatrix | null;
  onDownloadQr: () => void;
  saveFailure: string | null;
}

export function ShareSection({ shareLink, qr, onDownloadQr, saveFailure }: ShareSectionProps) {
  return (
    <>
      <section className="pv-records-card pv-dp-card" aria-labelledby="pv-dp-source">
        <h2 id="pv-dp-source">Link source</h2>
        <p className="pv-muted">Choose where your deployment link should be served from.</p>
        <div className="pv-dp-choices" role="radiogroup" aria-label="Link source">
          <div className="pv-dp-choice" role="radio" aria-checked="true" tabIndex={0}>
            <strong>Palvinor domain</strong>
            <span className="pv-muted">Uses your default Palvinor deployment link.</span>
          </div>
          <div className="pv-dp-choice" role="radio" aria-checked="false" aria-disabled="true">
            <strong>Custom domain</strong>
            <span className="pv-muted">Connect a custom domain to unlock this option.</span>
          </div>
        </div>
      </section>

      <section className="pv-records-card pv-dp-card" aria-labelledby="pv-dp-share">
        <div className="pv-dp-head">
          <div>
            <h2 id="pv-dp-share">Share link</h2>
            <p className="pv-muted">Fastest way to share your agent with anyone.</p>
          </div>
          <div className="pv-row">
            <button type="button" className="pv-button" onClick={() => openExternalUrl(shareLink)}>
              Open link ↗
            </button>
            <CopyButton text={shareLink} />
          </div>
        </div>
        <div className="pv-dp-link">{shareLink}</div>
        <p className="pv-muted">
          Anyone with this link can chat with the agent once it is public. Access is governed by your Security settings.
        </p>
      </section>

      <section className="pv-records-card pv-dp-card" aria-labelledby="pv-dp-qr">
        <h2 id="pv-dp-qr">QR code</h2>
        <p className="pv-muted">Visitors can scan this to open the same share link.</p>
        <div className="pv-dp-qr-row">
          {qr !== null && <QrCode matrix={qr} link={shareLink} />}
          <button type="button" className="pv-button" disabled={qr === null} onClick={onDownloadQr}>
            ↓ Download QR
          </button>
        </div>
        {saveFailure !== null && (
          <p className="pv-dp-error" role="alert">
            {saveFailure}
          </p>
        )}
      </section>
    </>
  );
}
