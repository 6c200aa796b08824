// The connection banner in the browser: the backend made unreachable for this page only
// (its requests fail at the network), then reachable again.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, signIn, signedInAs } from '../lib/browser.mjs';
import { seriousViolations } from '../lib/axe.mjs';
import { openFromAccountMenu } from '../lib/frame.mjs';
import { screenshots } from '../lib/screenshots.mjs';
import { SANDBOX_URL } from '../lib/services.mjs';

describe('offline awareness in the browser', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
  });

  test('a failed request brings the banner; "Retry now" takes it away once the backend answers', async () => {
    const page = await browser.page();
    await signIn(page, 'owner@example.com');
    await signedInAs(page, 'owner@example.com');

    const cutOff = (route) => route.abort('connectionrefused');
    await page.route(`${SANDBOX_URL}/**`, cutOff);
    // Opening a view asks the backend; its failure makes the app look, and the look fails too.
    await openFromAccountMenu(page, 'Account');
    const banner = page.getByRole('status').filter({ hasText: 'Can’t reach Palvinor' });
    await banner.waitFor();
    assert.match(await banner.innerText(), /^Can’t reach Palvinor — last connected \d{1,2}:\d{2}.*\. Retrying…/);
    assert.deepEqual(await seriousViolations(page, '.pv-connection'), []);
    await screenshots(page, 'offline-banner');

    await page.unroute(`${SANDBOX_URL}/**`, cutOff);
    await banner.getByRole('button', { name: 'Retry now' }).click();
    await banner.waitFor({ state: 'detached' });
    // What failed while away is fetched again without a reload.
    await page.getByRole('heading', { name: 'Account', level: 1 }).waitFor();
    await openFromAccountMenu(page, 'Log out');
    await page.locator('.pv-signin').waitFor();
  });
});
