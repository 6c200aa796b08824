import { openExternalUrl } from '../core/links/openExternalUrl';
import { paymentBanner } from './paymentBanner';
import type { PaymentStatus } from './types';

/** The failed-payment notice above the current plan; nothing while all is well. */
export function PaymentStatusBanner({ status }: { status: PaymentStatus | undefined }) {
  const banner = paymentBanner(status);
  if (!banner) return null;
  const { progress } = banner;
  return (
    <section className={`pv-bill-banner pv-bill-banner-${banner.tone}`} role="alert" aria-label={banner.title}>
      <div className="pv-bill-banner-body">
        <h2>{banner.title}</h2>
        <p>{banner.text}</p>
        {banner.nextRetry && <p className="pv-bill-banner-small">{banner.nextRetry}</p>}
        {progress && (
          <div className="pv-bill-banner-progress">
            <div
              className={`pv-bill-retry-bar${progress.final ? ' pv-bill-retry-final' : ''}`}
              role="progressbar"
              aria-label="Payment attempts"
              aria-valuemin={0}
              aria-valuemax={100}
              aria-valuenow={Math.round(progress.percent)}
            >
              <span style={{ width: `${String(progress.percent)}%` }} />
            </div>
            <span className="pv-bill-badge">{progress.attempt}</span>
            {progress.final && <span className="pv-bill-badge pv-bill-badge-red">Final Attempt</span>}
          </div>
        )}
      </div>
      {banner.updatePaymentUrl && (
        <button
          type="button"
          className="pv-bill-button pv-bill-button-filled"
          onClick={() => {
            if (banner.updatePaymentUrl) openExternalUrl(banner.updatePaymentUrl);
          }}
        >
          Update Payment Method
        </button>
      )}
    </section>
  );
}
