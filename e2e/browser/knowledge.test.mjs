// The knowledge view in the browser, against the sandbox: a file uploaded from the view
// trains, the chat cites it, and it can be deleted again.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, signIn, signedInAs } from '../lib/browser.mjs';
import { seriousViolations } from '../lib/axe.mjs';
import { ACME_SUPPORT } from '../lib/chat-flows.mjs';
import { SANDBOX_URL } from '../lib/services.mjs';

// Training takes six seconds in the sandbox and the list polls every five.
const TRAINED_WITHIN_MS = 30_000;

describe('knowledge in the browser', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
  });

  test('an uploaded Markdown file trains, is cited in a chat answer, and is deleted', async () => {
    const page = await browser.page();
    await signIn(page, 'owner@example.com');
    await signedInAs(page, 'owner@example.com');
    await page.getByRole('button', { name: 'Knowledge', exact: true }).click();
    await page.getByRole('heading', { name: 'Knowledge Library' }).waitFor();
    await page.getByText(`Training sources for ${ACME_SUPPORT.name}`).waitFor();

    const fileName = `kiosk-${Date.now().toString(36)}.md`;
    await page.locator('.pv-kn input[type=file]').setInputFiles({
      name: fileName,
      mimeType: 'text/markdown',
      buffer: Buffer.from(
        '# Airport kiosk\n\nThe airport kiosk opens at six in the morning and sells charging cables.\n',
      ),
    });
    const row = page.locator('tr', { has: page.getByText(fileName) });
    await row.waitFor();
    await row.getByText('Indexed').waitFor({ timeout: TRAINED_WITHIN_MS });
    // The view's own region; the frame around it is checked with the frame.
    assert.deepEqual(await seriousViolations(page, 'section.pv-view'), []);

    await page.getByRole('button', { name: 'Conversation', exact: true }).click();
    await page.getByRole('button', { name: '+ New chat', exact: true }).click();
    const composer = page.getByLabel(`Message ${ACME_SUPPORT.name}`);
    await composer.fill('When does the airport kiosk open?');
    await composer.press('Enter');
    const panel = page.getByRole('complementary', { name: 'Sources in this answer' });
    await panel.getByText(fileName).first().waitFor();

    await page.getByRole('button', { name: 'Knowledge', exact: true }).click();
    await page.getByRole('checkbox', { name: `Select ${fileName}` }).check();
    await page.getByRole('button', { name: 'Delete', exact: true }).click();
    const dialog = page.getByRole('dialog', { name: 'Delete documents' });
    await dialog.getByText('Delete 1 document? The agent will stop citing them. This cannot be undone.').waitFor();
    await dialog.getByRole('button', { name: 'Delete', exact: true }).click();
    await row.waitFor({ state: 'detached' });
    await page.close();
  });

  test('a Q&A pair, a text snippet and a crawl are added from their tabs, each tab passing axe', async () => {
    const page = await browser.page();
    await signIn(page, 'owner@example.com');
    await signedInAs(page, 'owner@example.com');
    await page.getByRole('button', { name: 'Knowledge', exact: true }).click();
    const tab = (name) => page.getByRole('tab', { name, exact: true });

    await tab('Q&A').click();
    const question = `Do you engrave gifts? (${Date.now().toString(36)})`;
    await page.getByLabel('Question', { exact: true }).fill(question);
    await page.getByLabel('Answer', { exact: true }).fill('Yes, engraving costs $9 per item.');
    await page.getByRole('button', { name: 'Add Q&A pair' }).click();
    await page.getByRole('list', { name: 'Q&A pairs' }).getByText(question).waitFor();
    assert.equal(await page.getByLabel('Question', { exact: true }).inputValue(), '');
    assert.deepEqual(await seriousViolations(page, 'section.pv-view'), []);

    await tab('Text').click();
    await page.getByLabel('Training text').fill('Engraved gifts ship two days later than other orders.');
    await page.getByText('53 characters').waitFor();
    await page.getByRole('button', { name: 'Add text' }).click();
    await page
      .getByRole('list', { name: 'Text snippets' })
      .getByText(/^Engraved gifts ship/)
      .waitFor();
    assert.deepEqual(await seriousViolations(page, 'section.pv-view'), []);

    await tab('Links').click();
    const field = page.getByLabel('URL to crawl');
    await field.fill('docs.acme-gadgets.example/engraving');
    await page.getByText('Mode: Smart mode: Single page').waitFor();
    await field.press('Enter');
    await page.getByRole('cell', { name: 'https://docs.acme-gadgets.example/engraving' }).waitFor();
    assert.equal(await field.inputValue(), '');
    assert.deepEqual(await seriousViolations(page, 'section.pv-view'), []);
    await page.close();
  });

  test("a whole-site crawl of the sandbox's own site lists the pages it found", async () => {
    const page = await browser.page();
    await signIn(page, 'owner@example.com');
    await signedInAs(page, 'owner@example.com');
    await page.getByRole('button', { name: 'Knowledge', exact: true }).click();
    await page.getByRole('tab', { name: 'Links', exact: true }).click();
    await page.getByRole('button', { name: /Advanced options/ }).click();
    await page.getByRole('radio', { name: /Full website/ }).check();
    await page.getByLabel('URL to crawl').fill(`${SANDBOX_URL}/demo-site/`);
    await page.getByLabel('URL to crawl').press('Enter');
    await page
      .getByRole('cell', { name: `${SANDBOX_URL}/demo-site/` })
      .first()
      .waitFor();

    // Six pages, found a second apart after a second's wait; then the documents list them.
    await page.waitForTimeout(8_000);
    await page.getByRole('tab', { name: 'Documents', exact: true }).click();
    await page.getByLabel('Search documents').fill('Lisbon shop');
    await page
      .locator('tr', { has: page.getByText('Lisbon shop') })
      .first()
      .waitFor();
    await page.close();
  });
});
