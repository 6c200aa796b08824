import { useQueryClient } from '@tanstack/react-query';
import { useEffect } from 'react';
import { isDesktopShell, listen } from '../desktop';
import { BILLING_RELOAD_DELAYS_MS, invalidateBillingQueries } from './api';

/** The toast the reaction shows; the app's `showToast` fits this shape. */
export interface BillingToast {
  title: string;
  message: string;
  color: 'green' | 'yellow';
}

export const BILLING_RETURN_EVENT = 'billing:return';

/**
 * Reacts to the browser's return from a payment page ("billing:return"): reloads
 * the billing-related queries now and, unless the checkout was canceled, again
 * after 4, 10 and 20 seconds; toasts a completed or canceled payment. A newer
 * return cancels the reloads still pending from an older one, as does unmounting.
 */
export function useBillingReturn(showToast: (toast: BillingToast) => void, inShell: boolean = isDesktopShell): void {
  const client = useQueryClient();

  useEffect(() => {
    if (!inShell) return undefined;
    let pending: ReturnType<typeof setTimeout>[] = [];
    const cancelPending = () => {
      for (const timer of pending) clearTimeout(timer);
      pending = [];
    };
    const unlisten = listen(BILLING_RETURN_EVENT, (payload) => {
      invalidateBillingQueries(client);
      cancelPending();
      if (payload === 'canceled') {
        showToast({ title: 'Checkout canceled', message: 'No changes were made to your plan.', color: 'yellow' });
        return;
      }
      if (payload === 'success') {
        showToast({
          title: 'Payment complete',
          message: 'Your subscription is updating — plan and limits refresh automatically.',
          color: 'green',
        });
      }
      pending = BILLING_RELOAD_DELAYS_MS.map((delay) =>
        setTimeout(() => {
          invalidateBillingQueries(client);
        }, delay),
      );
    });
    return () => {
      unlisten();
      cancelPending();
    };
  }, [client, showToast, inShell]);
}
