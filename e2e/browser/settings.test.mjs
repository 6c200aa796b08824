// Settings, support and the quick palette in the browser, against the sandbox.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, signIn, signedInAs } from '../lib/browser.mjs';
import { seriousViolations } from '../lib/axe.mjs';
import { ACME_SUPPORT } from '../lib/chat-flows.mjs';
import { openFromAccountMenu, shoot } from '../lib/frame.mjs';

async function theme(page) {
  return page.evaluate(() => document.documentElement.dataset.theme);
}

describe('settings, support and the palette in the browser', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
  });

  test('settings switch the theme and keep the notification switch across a reload', async () => {
    const page = await browser.page();
    await signIn(page, 'superadmin@example.com');
    await signedInAs(page, 'superadmin@example.com');
    await openFromAccountMenu(page, 'Settings');
    await page.getByRole('heading', { name: 'Settings', level: 1 }).waitFor();
    // The badge reads the role ("super admin") before the type.
    await page.locator('.pv-set-badge', { hasText: /^SUPER ADMIN$/ }).waitFor();
    assert.deepEqual(await seriousViolations(page, 'section.pv-view'), []);

    for (const choice of ['Dark', 'Light']) {
      await page.getByRole('button', { name: choice, exact: true }).click();
      assert.equal(await theme(page), choice.toLowerCase());
      assert.equal(await page.getByRole('button', { name: choice, exact: true }).getAttribute('aria-pressed'), 'true');
      await shoot(page, 'settings', 'settings');
    }

    const replies = page.getByRole('switch', { name: 'Agent replies' });
    await replies.uncheck({ force: true });
    const stored = () => page.evaluate(() => localStorage.getItem('palvinor-notif-agent-replies'));
    assert.equal(await stored(), 'off');
    // Outside the desktop shell a reload signs out (the session lives in the keyring).
    await page.reload();
    await signIn(page, 'superadmin@example.com');
    await signedInAs(page, 'superadmin@example.com');
    await openFromAccountMenu(page, 'Settings');
    assert.equal(await page.getByRole('switch', { name: 'Agent replies' }).isChecked(), false);
    await page.getByRole('switch', { name: 'Agent replies' }).check({ force: true });
    assert.equal(await stored(), null);

    await page.getByLabel('Idle lock minutes').fill('15');
    assert.equal(await page.evaluate(() => localStorage.getItem('palvinor-idle-lock-minutes')), '15');
    await page.close();
  });

  test('support lists every problem, then sends and keeps all but the message', async () => {
    const page = await browser.page();
    await signIn(page, 'owner@example.com');
    await signedInAs(page, 'owner@example.com');
    await openFromAccountMenu(page, 'Support');
    await page.getByRole('heading', { name: 'Have Questions? Let’s Talk!' }).waitFor();
    assert.equal(await page.getByLabel('Email').inputValue(), 'owner@example.com');

    await page.getByRole('textbox', { name: 'Message', exact: true }).fill('too short');
    await page.getByRole('button', { name: 'Send Message' }).click();
    await page.getByRole('alert').getByText('Message must be at least 10 characters.').waitFor();
    assert.deepEqual(await seriousViolations(page, 'section.pv-view'), []);

    await page.getByLabel('Phone number').fill('555 000 1234x');
    assert.equal(await page.getByLabel('Phone number').inputValue(), '555 000 1234');
    await page
      .getByRole('textbox', { name: 'Message', exact: true })
      .fill('The widget does not load on our pricing page.');
    await page.getByRole('button', { name: 'Send Message' }).click();
    await page.getByText('✅ Thanks, we received your message and will get back to you within 24 hours.').waitFor();
    assert.equal(await page.getByRole('textbox', { name: 'Message', exact: true }).inputValue(), '');
    assert.equal(await page.getByLabel('Phone number').inputValue(), '555 000 1234');
    for (const mode of ['light', 'dark']) {
      if ((await theme(page)) !== mode) await page.keyboard.press('Control+Shift+L');
      assert.equal(await theme(page), mode);
      await shoot(page, 'settings', 'support');
    }
    await page.close();
  });

  test('Ctrl K jumps to a view and asks the current bot, whose answer opens in the chat', async () => {
    const page = await browser.page();
    await signIn(page, 'owner@example.com');
    await signedInAs(page, 'owner@example.com');

    await page.keyboard.press('Control+K');
    const palette = page.getByRole('dialog', { name: 'Quick palette' });
    const field = palette.getByRole('combobox');
    await field.waitFor();
    assert.deepEqual(await seriousViolations(page, '.pv-palette'), []);
    await field.fill('sett');
    // Asking comes first; the arrow moves to the view.
    await palette.getByRole('option', { name: `Ask ${ACME_SUPPORT.name}: “sett”`, selected: true }).waitFor();
    await page.keyboard.press('ArrowDown');
    await palette.getByRole('option', { name: 'Go to Settings', selected: true }).waitFor();
    await page.keyboard.press('Enter');
    await page.getByRole('heading', { name: 'Settings', level: 1 }).waitFor();
    await palette.waitFor({ state: 'detached' });

    await page.keyboard.press('Control+K');
    await field.fill('How long do returns take?');
    await palette.getByRole('option', { name: `Ask ${ACME_SUPPORT.name}: “How long do returns take?”` }).waitFor();
    // The dialog fades in; the picture is of the settled palette.
    await page.waitForFunction(() => getComputedStyle(document.querySelector('.pv-palette')).opacity === '1');
    await shoot(page, 'settings', 'palette');
    await page.keyboard.press('Enter');
    const thread = page.locator('.pv-chat-center');
    await thread.getByText('How long do returns take?').waitFor();
    await page.getByRole('complementary', { name: 'Sources in this answer' }).waitFor();
    await page.close();
  });
});
