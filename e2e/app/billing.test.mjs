// Buying a plan in the real program: the checkout opens in the "system browser"
// (the test plays it), "Pay" on the sandbox's payment page sends the browser back to
// the app's loopback listener, and the view refreshes to the new plan and limits.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from '../lib/real-app.mjs';
import { openView, signIn, signOut, signedInAs, visibleText, waitUntil } from '../lib/app-flows.mjs';
import { openedUrls, payOnCheckoutPage } from '../lib/payment-flows.mjs';
import { SANDBOX_URL } from '../lib/services.mjs';

describe('buying a plan in the real app', () => {
  let app;
  const folder = mkdtempSync(join(tmpdir(), 'palvinor-billing-'));
  const openedLog = join(folder, 'urls');
  const opened = () => openedUrls(openedLog);
  before(async () => {
    app = await launchApp({ env: { PALVINOR_TEST_OPENED_URLS: openedLog } });
  });
  after(async () => {
    await app?.close();
    rmSync(folder, { recursive: true, force: true });
  });

  test('"Pay" on the payment page brings the app back on the new plan', async () => {
    const { session } = app;
    // A first sign-in opens a new account on the free plan.
    const email = `buyer-${Date.now().toString(36)}@example.net`;
    await signIn(session, email);
    await signedInAs(session, email);
    await openView(session, 'Plans & Billing');
    const planCard = () =>
      session.exec(`return document.querySelector('section[aria-label="Current plan"]')?.innerText ?? ''`);
    // The meters come with the usage answer, which may land after the plan's.
    await waitUntil(async () => /Starter[\s\S]*Chat Bot/.test(await planCard()), {
      message: 'the free plan and its meters on the card',
    });
    assert.match(await planCard(), /Chat Bot\s+0 \/ 1 bots/);

    await session.waitFor(
      `const b = document.querySelector('button[aria-label="Upgrade: Basic"]');
       const ready = !!b && !b.disabled;
       if (ready) b.click();
       return ready;`,
      { message: 'the Basic card' },
    );
    await visibleText(session, 'Continue in your browser');

    // The test is the browser: it follows the address the app asked the system to open.
    const [checkoutUrl] = await waitUntil(() => opened().length > 0 && opened(), { message: 'the checkout address' });
    assert.ok(checkoutUrl.startsWith(`${SANDBOX_URL}/checkout/cs_`), checkoutUrl);
    const page = await (await fetch(checkoutUrl)).text();
    assert.match(page, /Subscribe to Basic/);
    assert.match(page, />Pay<\/button>/);
    const back = await payOnCheckoutPage(checkoutUrl);
    assert.match(back, /^http:\/\/127\.0\.0\.1:\d+\/return\?status=success$/);
    const landing = await fetch(back);
    assert.equal(landing.status, 200);
    assert.match(await landing.text(), /Payment complete/);

    await visibleText(session, 'Your subscription is updating — plan and limits refresh automatically.');
    await waitUntil(async () => /Basic\s*ACTIVE/.test(await planCard()), { message: 'the Basic plan on the card' });
    await waitUntil(async () => /Chat Bot\s+0 \/ 3 bots/.test(await planCard()), { message: 'the Basic limits' });
    assert.match(await planCard(), /\$29\.00\/mo · billed monthly · renews/);
    assert.equal(opened().length, 1);
    // The next program started in this desktop session must meet the sign-in screen.
    await signOut(session);
  });
});
