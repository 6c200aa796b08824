// The knowledge gap detector in the browser, against the sandbox's demo visitor chats: a gap
// is answered with a suggestion, leaves the list, and the view passes axe in both themes.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { launchBrowser, signIn, signedInAs } from '../lib/browser.mjs';
import { seriousViolations } from '../lib/axe.mjs';

// Set to a folder to keep pictures of the view (both themes, two window sizes) for looking at.
const SHOTS = process.env.PALVINOR_SCREENSHOTS;

async function setTheme(page, theme) {
  const current = await page.evaluate(() => document.documentElement.dataset.theme);
  if (current !== theme) await page.getByRole('button', { name: 'Toggle theme' }).click();
  await page.waitForFunction((wanted) => document.documentElement.dataset.theme === wanted, theme);
}

describe('knowledge gaps in the browser', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
  });

  test('a detected gap is answered with a suggestion and leaves the list', async () => {
    const page = await browser.page();
    await signIn(page, 'owner@example.com');
    await signedInAs(page, 'owner@example.com');
    await page.getByRole('button', { name: 'Knowledge gaps', exact: true }).click();
    await page.getByRole('heading', { name: 'Knowledge gap detector' }).waitFor();
    const rows = page.locator('.pv-gap-row');
    await rows.first().waitFor();
    const before = await rows.count();
    assert.ok(before >= 3, `only ${before} gaps`);
    await page.getByText(`${before} GAPS FOUND`).waitFor();
    for (const severity of ['HIGH', 'MED', 'LOW']) {
      assert.ok((await page.locator(`.pv-gap-chip[data-severity="${severity}"]`).count()) > 0, severity);
    }

    for (const theme of ['light', 'dark']) {
      await setTheme(page, theme);
      assert.deepEqual(await seriousViolations(page, 'section.pv-view'), [], theme);
      if (SHOTS) {
        mkdirSync(SHOTS, { recursive: true });
        for (const [width, height] of [
          [1024, 700],
          [1920, 1080],
        ]) {
          await page.setViewportSize({ width, height });
          await page.screenshot({ path: join(SHOTS, `gaps-${theme}-${width}.png`) });
        }
        await page.setViewportSize({ width: 1280, height: 800 });
      }
    }
    await setTheme(page, 'light');

    const question = await rows.first().locator('.pv-gap-question').innerText();
    await page.getByRole('button', { name: `Add answer: ${question}` }).click();
    const answer = page.getByLabel('Answer', { exact: true });
    await page.getByRole('button', { name: '✨ Suggest with AI' }).click();
    // The category line shows from the start (the gap's own suggestion): wait for the text.
    await page.waitForFunction(() => document.querySelector('textarea[aria-label="Answer"]')?.value.trim() !== '');
    await page.getByText(/^Category: /).waitFor();
    assert.deepEqual(await seriousViolations(page, 'section.pv-view'), [], 'with the editor open');
    if (SHOTS) {
      await setTheme(page, 'dark');
      await page.screenshot({ path: join(SHOTS, 'gaps-editor-dark-1280.png') });
      await setTheme(page, 'light');
    }

    await page.getByRole('button', { name: 'Save as Q&A and resolve' }).click();
    await page.locator('.pv-gap-question', { hasText: question }).waitFor({ state: 'detached' });
    await page.getByText(`${before - 1} GAPS FOUND`).waitFor();
    assert.equal(await answer.count(), 0);

    // The answer is a Q&A pair of the bot now.
    await page.getByRole('button', { name: 'Knowledge', exact: true }).click();
    await page.getByRole('tab', { name: 'Q&A', exact: true }).click();
    await page.getByRole('list', { name: 'Q&A pairs' }).getByText(question).waitFor();
    await page.close();
  });
});
