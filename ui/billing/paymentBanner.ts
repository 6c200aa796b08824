import { billingDateTime, relativePhrase } from './billingText';
import type { PaymentStatus } from './types';

export interface PaymentBanner {
  tone: 'red' | 'orange';
  title: string;
  text: string;
  /** "Next automatic retry: …", when a retry is planned. */
  nextRetry: string | null;
  /** Progress of the retries, when not suspended. */
  progress: { percent: number; attempt: string; final: boolean } | null;
  updatePaymentUrl: string | null;
}

/** What the banner says about a failed payment; null when there is nothing to say. */
export function paymentBanner(status: PaymentStatus | undefined, now: Date = new Date()): PaymentBanner | null {
  if (!status?.hasIssue) return null;
  const retryCount = status.retryCount ?? 0;
  const maxRetries = status.maxRetries ?? 3;
  const suspended = status.isSuspended === true;
  const final = retryCount >= maxRetries;
  const attempt = `Attempt ${String(retryCount)} of ${String(maxRetries)}`;
  let title: string;
  let text: string;
  let nextRetry: string | null = null;
  if (suspended) {
    title = 'Subscription Suspended — Payment Failed';
    text =
      'Your subscription has been suspended due to failed payment attempts. Update your payment method to restore access.';
  } else if (final) {
    title = 'Payment Failed — Final Attempt';
    text = `We've attempted to charge your payment method ${String(maxRetries)} times without success. Your subscription will be suspended soon if payment isn't received.`;
  } else {
    title = 'Payment Failed — Action Required';
    text = `Your payment failed on ${billingDateTime(status.lastFailure) ?? 'a recent attempt'}. ${attempt}.`;
    const retryAt = billingDateTime(status.nextRetry);
    if (retryAt && status.nextRetry) {
      nextRetry = `Next automatic retry: ${retryAt} (${relativePhrase(new Date(status.nextRetry), now)})`;
    }
  }
  return {
    tone: suspended || final ? 'red' : 'orange',
    title,
    text,
    nextRetry,
    progress: suspended
      ? null
      : { percent: maxRetries > 0 ? Math.min(100, (retryCount / maxRetries) * 100) : 100, attempt, final },
    updatePaymentUrl:
      status.updatePaymentUrl !== undefined && status.updatePaymentUrl !== '' ? status.updatePaymentUrl : null,
  };
}
