import { describe, expect, it } from 'vitest';
import { paymentBanner } from './paymentBanner';

const now = new Date('2025-03-04T12:00:00Z');

describe('paymentBanner', () => {
  it.each([
    [{ hasIssue: false, retryCount: 3 }, null],
    [undefined, null],
  ])('says nothing for %j', (status, expected) => {
    expect(paymentBanner(status, now)).toBe(expected);
  });

  it('warns in red, striped and full, on the final attempt', () => {
    expect(paymentBanner({ hasIssue: true, retryCount: 3, maxRetries: 3 }, now)).toMatchObject({
      tone: 'red',
      title: 'Payment Failed — Final Attempt',
      text: "We've attempted to charge your payment method 3 times without success. Your subscription will be suspended soon if payment isn't received.",
      progress: { percent: 100, attempt: 'Attempt 3 of 3', final: true },
    });
  });

  it('shows no progress once suspended', () => {
    expect(paymentBanner({ hasIssue: true, retryCount: 1, isSuspended: true }, now)).toMatchObject({
      tone: 'red',
      title: 'Subscription Suspended — Payment Failed',
      progress: null,
    });
  });

  it('asks for action in orange with the failure and the next retry', () => {
    const local = (iso: string) => new Date(iso);
    const banner = paymentBanner(
      {
        hasIssue: true,
        retryCount: 1,
        lastFailure: local('2025-03-04T15:07:00').toISOString(),
        nextRetry: local('2025-03-06T15:07:00').toISOString(),
      },
      local('2025-03-04T15:07:00'),
    );
    expect(banner).toMatchObject({
      tone: 'orange',
      title: 'Payment Failed — Action Required',
      text: 'Your payment failed on Mar 4, 2025 at 3:07 PM. Attempt 1 of 3.',
      nextRetry: 'Next automatic retry: Mar 6, 2025 at 3:07 PM (in 2 days)',
      progress: { attempt: 'Attempt 1 of 3', final: false },
    });
    expect(paymentBanner({ hasIssue: true }, now)?.text).toBe(
      'Your payment failed on a recent attempt. Attempt 0 of 3.',
    );
  });
});
