import { invoke, isDesktopShell } from '../desktop';

/**
 * The loopback address a payment page sends the browser back to, so the app hears about
 * the payment: asked anew for every checkout; nothing outside the shell or when the
 * listener cannot start (the caller then falls back to a web page).
 */
export async function billingReturnBase(): Promise<string | null> {
  if (!isDesktopShell) return null;
  try {
    const port = await invoke<number>('start_billing_return_listener');
    return `http://127.0.0.1:${port}/return`;
  } catch {
    return null;
  }
}
