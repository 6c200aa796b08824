// Google Drive import in the browser, against the sandbox: the sign-in page opens outside
// the app, Allow links the Drive, the dialog opens by itself, and two files of a folder
// become documents of the bot.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { launchBrowser, signIn, signedInAs } from '../lib/browser.mjs';
import { seriousViolations } from '../lib/axe.mjs';
import { REPO } from '../lib/services.mjs';

const SHOTS = join(REPO, 'build', 'screenshots');
const SIZES = [
  { width: 1024, height: 700 },
  { width: 1920, height: 1080 },
];
// The control asks every 3 s while it waits for the browser's sign-in.
const LINKED_WITHIN_MS = 15_000;

/** Both sizes in the light theme, then in the dark one. */
async function screenshotsInBothThemes(page, name) {
  for (const theme of ['light', 'dark']) {
    // The title bar's switch, pressed from the page: an open dialog's overlay covers it.
    await page.evaluate((wanted) => {
      if (document.documentElement.dataset.theme !== wanted) {
        document.querySelector('[aria-label="Toggle theme"]').click();
      }
    }, theme);
    for (const size of SIZES) {
      await page.setViewportSize(size);
      await page.screenshot({ path: join(SHOTS, `drive-${name}-${theme}-${size.width}x${size.height}.png`) });
    }
  }
}

describe('Google Drive import in the browser', () => {
  let browser;
  before(async () => {
    mkdirSync(SHOTS, { recursive: true });
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
  });

  test('the sign-in page links the Drive and two files of a folder are imported', async () => {
    const page = await browser.page();
    await signIn(page, 'owner@example.com');
    await signedInAs(page, 'owner@example.com');
    await page.getByRole('button', { name: 'Knowledge', exact: true }).click();
    await page.getByRole('heading', { name: 'Knowledge Library' }).waitFor();

    // Outside the shell the sign-in page opens as a new tab of the browser.
    const opened = browser.context.waitForEvent('page');
    await page.getByRole('button', { name: 'Connect Google Drive' }).click();
    const consent = await opened;
    await consent.waitForLoadState();
    await page.getByText('Finish Google sign-in in your browser…').waitFor();
    await consent.getByText('owner@example.com').waitFor();
    await page.screenshot({ path: join(SHOTS, 'drive-waiting-light-1280x800.png') });
    for (const colorScheme of ['light', 'dark']) {
      await consent.emulateMedia({ colorScheme });
      await consent.screenshot({ path: join(SHOTS, `drive-consent-${colorScheme}.png`) });
    }
    await consent.getByRole('button', { name: 'Allow' }).click();
    await consent.getByRole('heading', { name: 'Google Drive connected' }).waitFor();
    await consent.close();

    const dialog = page.getByRole('dialog', { name: 'Import from Google Drive' });
    await dialog.waitFor({ timeout: LINKED_WITHIN_MS });
    await dialog.getByRole('button', { name: /Policies/ }).click();
    await dialog.getByRole('navigation', { name: 'Drive folder path' }).getByText('Policies').waitFor();
    await dialog.getByRole('checkbox', { name: 'Privacy policy' }).check();
    await dialog.getByRole('checkbox', { name: 'Refund policy.docx' }).check();
    // Pictures are not importable, so the folder does not list them.
    assert.equal(await dialog.getByText('Office map.png').count(), 0);
    await dialog.getByText('2 of 10 selected').waitFor();
    assert.deepEqual(await seriousViolations(page, '[role=dialog]'), []);
    await screenshotsInBothThemes(page, 'dialog');

    await dialog.getByRole('button', { name: 'Import (2)' }).click();
    await dialog.getByText('Imported 2 files.').waitFor();
    await dialog.getByRole('button', { name: 'Done' }).click();
    await dialog.waitFor({ state: 'detached' });
    for (const name of ['Privacy policy', 'Refund policy.docx']) {
      await page.getByRole('checkbox', { name: `Select ${name}` }).waitFor();
    }

    await page.getByRole('button', { name: 'Google Drive ▾' }).click();
    await page.getByRole('menuitem', { name: 'Connected as owner@example.com' }).waitFor();
    await screenshotsInBothThemes(page, 'menu');
    assert.deepEqual(await seriousViolations(page, 'section.pv-view'), []);

    // Unlinked again, so the next run starts from the same place.
    await page.getByRole('menuitem', { name: 'Disconnect' }).click();
    const question = page.getByRole('dialog', { name: 'Disconnect Google Drive' });
    await question.getByRole('button', { name: 'Disconnect' }).click();
    await page.getByRole('button', { name: 'Connect Google Drive' }).waitFor();
    await page.close();
  });
});
