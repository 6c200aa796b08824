import { config } from '../config';
import { invoke, isDesktopShell } from '../desktop';

export const BILLING_RETURN_COMMAND = 'start_billing_return_listener';

/**
 * The loopback address the payment pages send the browser back to, inside the
 * desktop app: a fresh listener per checkout or portal visit. Nothing outside
 * the app, or when the listener cannot start.
 */
export async function billingReturnBase(inShell: boolean = isDesktopShell): Promise<string | null> {
  if (!inShell) return null;
  try {
    const port = await invoke(BILLING_RETURN_COMMAND);
    if (typeof port !== 'number' || !Number.isInteger(port) || port < 1 || port > 65535) return null;
    return `http://127.0.0.1:${String(port)}/return`;
  } catch {
    return null;
  }
}

export interface BillingReturnAddresses {
  successUrl: string;
  cancelUrl: string;
  portalUrl: string;
}

/**
 * The success, cancel and portal return addresses: on the loopback listener
 * when there is one, else on the product web site's `fallbackPath` (where no
 * "billing:return" arrives; the view refreshes on its next opening).
 */
export async function billingReturnAddresses(
  fallbackPath: string,
  inShell: boolean = isDesktopShell,
): Promise<BillingReturnAddresses> {
  const base = (await billingReturnBase(inShell)) ?? `${config.website}${fallbackPath}`;
  return {
    successUrl: `${base}?status=success`,
    cancelUrl: `${base}?status=canceled`,
    portalUrl: `${base}?status=portal`,
  };
}
