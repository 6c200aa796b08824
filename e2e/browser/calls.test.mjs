// The phone line's appointments and recent calls in the browser, against the sandbox's demo
// line of Acme Support: views and pages, an edited note that stays, a call's transcript.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, signIn, signedInAs } from '../lib/browser.mjs';
import { seriousViolations } from '../lib/axe.mjs';
import { dialogSettled } from '../lib/frame.mjs';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { screenshots, SHOT_SIZES, SHOTS } from '../lib/screenshots.mjs';

describe('phone-line records in the browser', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
  });

  test('appointments page by view, a note is edited, and a call’s transcript opens', async () => {
    const page = await browser.page();
    await signIn(page, 'owner@example.com');
    await signedInAs(page, 'owner@example.com');
    await page.getByRole('button', { name: 'Phone line', exact: true }).click();
    const card = page.locator('section.pv-pl-appt');
    const tab = (name) => card.getByRole('tab', { name, exact: true });
    await card.getByRole('heading', { name: 'Appointments' }).waitFor();
    assert.equal(await tab('Upcoming').getAttribute('aria-selected'), 'true');
    await card.locator('.pv-pl-appt-row').first().waitFor();

    await tab('Today').click();
    await card
      .getByText(/^(No today appointments\.|.* · \d+m)$/)
      .first()
      .waitFor();
    await tab('All').click();
    await card.getByText('1–25 of 73').waitFor();
    const older = card.getByRole('button', { name: 'Older →' });
    await older.click();
    await card.getByText('26–50 of 73').waitFor();
    await older.click();
    await card.getByText('51–73 of 73').waitFor();
    assert.equal(await older.isDisabled(), true);
    assert.equal(await card.locator('.pv-pl-appt-row').count(), 23);
    // A switch of view starts at its first page.
    await tab('Upcoming').click();
    await tab('All').click();
    await card.getByText('1–25 of 73').waitFor();

    for (const theme of ['light', 'dark']) {
      if ((await page.evaluate(() => document.documentElement.dataset.theme)) !== theme) {
        await page.getByRole('button', { name: 'Toggle theme' }).click();
      }
      assert.deepEqual(await seriousViolations(page, 'section.pv-view'), [], `${theme} theme`);
    }
    await screenshots(page, 'phoneline-records');

    const note = `Side gate is open (${Date.now().toString(36)})`;
    const firstRow = card.locator('.pv-pl-appt-row').first();
    const name = await firstRow.locator('strong').textContent();
    await firstRow.getByRole('button', { name: /^Edit appointment with / }).click();
    const dialog = page.getByRole('dialog', { name: 'Edit appointment' });
    await dialogSettled(page);
    assert.deepEqual(await seriousViolations(page, '[role=dialog]'), []);
    await dialog.getByLabel('Notes').fill(note);
    await dialog.getByRole('button', { name: 'Save changes' }).click();
    await dialog.waitFor({ state: 'detached' });
    await card
      .locator('.pv-pl-appt-row')
      .first()
      .getByRole('button', { name: `Edit appointment with ${name}` })
      .click();
    assert.equal(await page.getByRole('dialog', { name: 'Edit appointment' }).getByLabel('Notes').inputValue(), note);
    await page.getByRole('dialog', { name: 'Edit appointment' }).getByRole('button', { name: 'Cancel' }).click();

    // The dialog covers the theme button: each theme gets its own opening of the transcript.
    const calls = page.locator('section.pv-pl-calls');
    const firstCall = calls.locator('.pv-pl-calls-row').first();
    const from = (await firstCall.locator('.pv-pl-calls-from').textContent()) ?? '';
    for (const theme of ['light', 'dark']) {
      if ((await page.evaluate(() => document.documentElement.dataset.theme)) !== theme) {
        await page.getByRole('button', { name: 'Toggle theme' }).click();
      }
      await firstCall.click();
      const transcript = page.getByRole('dialog', { name: `Call from ${from}` });
      await transcript
        .getByRole('region', { name: 'Transcript' })
        .getByText(/Thanks for calling Acme Support/)
        .waitFor();
      await transcript.getByRole('button', { name: 'Download transcript (.txt)' }).waitFor();
      await dialogSettled(page);
      assert.deepEqual(await seriousViolations(page, '[role=dialog]'), [], `${theme} theme`);
      mkdirSync(SHOTS, { recursive: true });
      for (const size of SHOT_SIZES) {
        await page.setViewportSize(size);
        await page.screenshot({ path: join(SHOTS, `phoneline-transcript-${theme}-${size.width}x${size.height}.png`) });
      }
      await transcript.getByRole('button', { name: 'Close', exact: true }).click();
      await transcript.waitFor({ state: 'detached' });
    }
    await page.close();
  });
});
