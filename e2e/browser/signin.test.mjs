// Sign-in outside the shell: the e-mail code flow against the sandbox.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, signIn, signedInAs } from '../lib/browser.mjs';

describe('sign-in in the browser', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
  });

  test('an e-mail code signs the owner in', async () => {
    const page = await browser.page();
    await signIn(page, 'owner@example.com');
    await signedInAs(page, 'owner@example.com');
    assert.equal(await page.locator('.pv-signin').count(), 0);
    // Outside the shell the access token lives in memory only.
    const stored = await page.evaluate(() => JSON.stringify({ ...localStorage, ...sessionStorage }));
    assert.doesNotMatch(stored, /eyJ/);
    await page.close();
  });

  test('a wrong code shows the backend’s message and stays on the code step', async () => {
    const page = await browser.page();
    await signIn(page, 'member@example.com', '000000');
    await page.getByText('Invalid verification code').waitFor();
    assert.equal(await page.getByLabel('One-time code').count(), 6);
    await page.close();
  });
});
