// The account view in the browser, against the sandbox: what an owner and a team
// member see, a key's secret shown once, accessibility and both themes.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, signIn, signedInAs } from '../lib/browser.mjs';
import { seriousViolations } from '../lib/axe.mjs';
import { dialogSettled, openFromAccountMenu, shoot } from '../lib/frame.mjs';

async function openAccount(page, email) {
  await signIn(page, email);
  await signedInAs(page, email);
  await openFromAccountMenu(page, 'Account');
  await page.getByRole('heading', { name: 'Account', level: 1 }).waitFor();
}

describe('the account view in the browser', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
  });

  test('an owner sees the allowances, makes a key whose secret shows once, and both themes read well', async () => {
    const page = await browser.page();
    await openAccount(page, 'superadmin@example.com');
    await page.getByRole('region', { name: 'Total users' }).waitFor();
    await page
      .getByText('No API keys yet.')
      .or(page.getByRole('list', { name: 'API keys' }))
      .waitFor();
    assert.deepEqual(await seriousViolations(page, 'section.pv-view'), []);

    const name = `Screenshot key ${Date.now()}`;
    await page.getByRole('textbox', { name: 'Name', exact: true }).fill(name);
    await page.getByRole('button', { name: 'Generate key' }).click();
    const dialog = page.getByRole('dialog', { name: 'API key created' });
    const secret = (await dialog.getByLabel('New API key').textContent()) ?? '';
    assert.match(secret, /^pvk_/);
    await dialogSettled(page);
    assert.deepEqual(await seriousViolations(page, '[role=dialog]'), []);
    await dialog.getByRole('button', { name: 'Done' }).click();
    await dialog.waitFor({ state: 'hidden' });
    assert.equal(await page.getByText(secret).count(), 0);
    const stored = await page.evaluate(() => JSON.stringify({ ...localStorage, ...sessionStorage }));
    assert.ok(!stored.includes(secret));
    await page.getByText(name).waitFor();

    await page.getByRole('button', { name: 'Edit' }).click();
    for (const theme of ['dark', 'light']) {
      if ((await page.evaluate(() => document.documentElement.dataset.theme)) !== theme) {
        await page.getByRole('button', { name: 'Toggle theme' }).click();
      }
      await shoot(page, 'account', 'account');
    }
    await page.getByRole('button', { name: 'Cancel' }).click();

    await page.getByRole('button', { name: `Delete ${name}` }).click();
    await page.getByRole('dialog', { name: 'Delete API key?' }).getByRole('button', { name: 'Delete key' }).click();
    await page.locator('.pv-acc-key-name', { hasText: name }).waitFor({ state: 'detached' });
    await page.close();
  });

  test('a team member sees the profile and the deletion card only', async () => {
    const page = await browser.page();
    await openAccount(page, 'member@example.com');
    await page.getByRole('heading', { name: 'Profile' }).waitFor();
    await page.getByRole('heading', { name: 'Delete account' }).waitFor();
    for (const hidden of ['Manage Users', 'View plans & billing', 'Generate key']) {
      assert.equal(await page.getByRole('button', { name: hidden }).count(), 0, hidden);
    }
    await page.getByRole('button', { name: 'Delete my account' }).click();
    const dialog = page.getByRole('dialog', { name: 'Delete account' });
    assert.equal(await dialog.getByRole('button', { name: 'Send verification code' }).isDisabled(), true);
    await dialogSettled(page);
    assert.deepEqual(await seriousViolations(page, '[role=dialog]'), []);
    await shoot(page, 'account', 'delete-dialog');
    await dialog.getByRole('button', { name: 'Cancel' }).click();
    await page.close();
  });
});
