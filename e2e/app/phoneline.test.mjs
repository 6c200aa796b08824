// Subscribing a bot to a voice line in the real program: "Get started" opens the payment
// page in the "system browser" (the test plays it), "Pay" sends the browser back to the
// app's loopback listener, and the phone-line view confirms the checkout by itself.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from '../lib/real-app.mjs';
import { openView, signIn, signOut, signedInAs, visibleText, waitUntil } from '../lib/app-flows.mjs';
import { createChatbotByApi } from '../lib/bot-flows.mjs';
import { openedUrls, payOnCheckoutPage } from '../lib/payment-flows.mjs';
import { apiToken } from '../lib/record-flows.mjs';
import { SANDBOX_URL } from '../lib/services.mjs';

describe('subscribing to a voice line in the real app', () => {
  let app;
  const folder = mkdtempSync(join(tmpdir(), 'palvinor-phoneline-'));
  const openedLog = join(folder, 'urls');
  const opened = () => openedUrls(openedLog);
  // An account of the flow's own whose only bot has no line yet.
  const email = `voice-${Date.now().toString(36)}@example.net`;
  before(async () => {
    await createChatbotByApi(await apiToken(email), 'Voice Flow Bot');
    app = await launchApp({ env: { PALVINOR_TEST_OPENED_URLS: openedLog } });
  });
  after(async () => {
    await app?.close();
    rmSync(folder, { recursive: true, force: true });
  });

  test('"Pay" on the payment page provisions the line without pressing anything in the app', async () => {
    const { session } = app;
    await signIn(session, email);
    await signedInAs(session, email);
    await openView(session, 'Phone line');
    await session.waitFor(
      `const b = document.querySelector('button[aria-label="Get started with Starter"]');
       const ready = !!b && !b.disabled;
       if (ready) b.click();
       return ready;`,
      { message: 'the Starter card' },
    );
    await visibleText(
      session,
      'Checkout opened in your browser. Once you’ve paid, confirm here to provision the line.',
    );

    const [checkoutUrl] = await waitUntil(() => opened().length > 0 && opened(), { message: 'the checkout address' });
    assert.ok(checkoutUrl.startsWith(`${SANDBOX_URL}/checkout/cs_`), checkoutUrl);
    const page = await (await fetch(checkoutUrl)).text();
    assert.match(page, /Voice line Starter for Voice Flow Bot/);
    const back = await payOnCheckoutPage(checkoutUrl);
    assert.match(back, /^http:\/\/127\.0\.0\.1:\d+\/return\?status=success$/);
    assert.match(await (await fetch(back)).text(), /Payment complete/);

    await visibleText(session, 'Voice line provisioned 🎉');
    await visibleText(session, 'Calls this period');
    const tiles = await session.exec(`return document.querySelector('.pv-pl-tiles')?.innerText ?? ''`);
    assert.match(tiles, /Minutes used\s+0 \/ 200/);
    assert.match(tiles, /Status\s+ACTIVE/);
    assert.equal(opened().length, 1);
    // The next program started in this desktop session must meet the sign-in screen.
    await signOut(session);
  });
});
