// The payment page played by a test: it is the "browser" that opens the checkout address,
// presses "Pay" and follows the page back to where it sends it.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';

/** The addresses the app asked the system to open, as the test build writes them to `log`. */
export const openedUrls = (log) => (existsSync(log) ? readFileSync(log, 'utf8').trim().split('\n') : []);

/** Presses "Pay" on the sandbox's payment page at `checkoutUrl`; answers where it sends the browser. */
export async function payOnCheckoutPage(checkoutUrl) {
  const paid = await fetch(`${checkoutUrl}/pay`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
    body: '',
    redirect: 'manual',
  });
  assert.equal(paid.status, 303);
  return paid.headers.get('location');
}
