import { useMutation, useQueryClient } from '@tanstack/react-query';
import { useEffect, useState } from 'react';
import { api } from '../core/api/ApiClient';
import { failureText } from '../core/api/failureText';
import { billingReturnBase } from '../core/billing/returnAddresses';
import { BILLING_RETURN_EVENT } from '../core/billing/useBillingReturn';
import { config } from '../core/config';
import { isDesktopShell, listen } from '../core/desktop';
import { openExternalUrl } from '../core/links/openExternalUrl';
import { startVoiceLineCheckout, verifyVoiceLineCheckout, voiceLineKey } from './api';
import { subscriptionReturnAddresses } from './voiceLineRules';

export const PROVISIONED_TEXT = 'Voice line provisioned 🎉';
export const NOT_CONFIRMED_TEXT = 'Payment not confirmed yet — finish checkout in the browser, then try again.';

/** A checkout this view opened, remembered with the bot it buys the line for. */
interface PendingCheckout {
  sessionId: string;
  chatbotId: string;
}

/**
 * Subscribing a bot through the payment page and confirming it afterwards. The
 * remembered session lives only while the view is open; inside the app a
 * successful return from the page confirms it by itself.
 */
export function useVoiceLineCheckout(report: (text: string) => void, inShell: boolean = isDesktopShell) {
  const client = useQueryClient();
  const [pending, setPending] = useState<PendingCheckout | null>(null);

  const start = useMutation({
    mutationFn: async ({ tier, chatbotId }: { tier: string; chatbotId: string }) => {
      const addresses = subscriptionReturnAddresses(await billingReturnBase(inShell), config.website, chatbotId);
      const started = await startVoiceLineCheckout(api, { tier, chatbotId, ...addresses });
      setPending({ sessionId: started.sessionId, chatbotId });
      if (!openExternalUrl(started.checkoutUrl)) throw new Error('Could not open the checkout page.');
    },
    onError: (failure) => {
      report(failureText(failure, 'Checkout failed to start'));
    },
  });

  const verify = useMutation({
    mutationFn: (checkout: PendingCheckout) => verifyVoiceLineCheckout(api, checkout.sessionId),
    onSuccess: (provisioned, checkout) => {
      if (!provisioned) {
        report(NOT_CONFIRMED_TEXT);
        return;
      }
      setPending((current) => (current?.sessionId === checkout.sessionId ? null : current));
      report(PROVISIONED_TEXT);
      void client.invalidateQueries({ queryKey: voiceLineKey(checkout.chatbotId) });
    },
    onError: (failure) => {
      report(failureText(failure, 'Verification failed'));
    },
  });
  const { mutate: runVerify } = verify;

  useEffect(() => {
    if (!inShell || pending === null) return undefined;
    return listen(BILLING_RETURN_EVENT, (payload) => {
      if (payload === 'success') runVerify(pending);
    });
  }, [inShell, pending, runVerify]);

  return {
    pendingFor: (chatbotId: string) => pending !== null && pending.chatbotId === chatbotId,
    starting: start.isPending,
    verifying: verify.isPending,
    subscribe: (tier: string, chatbotId: string) => {
      start.mutate({ tier, chatbotId });
    },
    confirm: () => {
      if (pending !== null) verify.mutate(pending);
    },
  };
}
