// Tuning a bot and styling its widget in the browser, against the sandbox: each saved
// change shows at once in the bot's live chat panel.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, signIn, signedInAs } from '../lib/browser.mjs';
import { seriousViolations } from '../lib/axe.mjs';
import { createOwnBot, openView } from '../lib/bot-flows.mjs';
import { screenshots } from '../lib/screenshots.mjs';

/** Asks the panel a question and answers the reply's text once it has finished. */
async function ask(page, botName, question) {
  const panel = page.getByRole('region', { name: `Chat with ${botName}` });
  const composer = panel.getByLabel(`Message ${botName}`);
  await composer.fill(question);
  await composer.press('Enter');
  const answers = panel.locator('.pv-msg-bot .pv-bubble-bot');
  const before = await answers.count();
  await panel.getByRole('button', { name: 'Copy answer' }).nth(before).waitFor({ timeout: 20_000 });
  return (await answers.nth(before).innerText()).trim();
}

describe('tune bot and appearance in the browser', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
  });

  test('an edited system prompt is saved as a new custom prompt and changes the live answers', async () => {
    const page = await browser.page();
    await signIn(page, 'owner@example.com');
    await signedInAs(page, 'owner@example.com');
    const name = await createOwnBot(page, 'Tune Bot');
    await openView(page, 'Tune bot');
    await page.getByRole('heading', { name: 'Behavior' }).waitFor();
    await page.getByText('DEFAULT', { exact: true }).waitFor();
    assert.deepEqual(await seriousViolations(page, 'section.pv-view'), []);

    const plain = await ask(page, name, 'Do you ship abroad?');
    assert.doesNotMatch(plain, /Happy to help!/);

    await page.getByRole('button', { name: /^Saved prompt:/ }).click();
    await page.getByRole('menuitem', { name: 'Friendly support' }).click();
    const editor = page.getByRole('textbox', { name: 'Instruction prompt' });
    assert.match(await editor.inputValue(), /Start every answer with "Happy to help!"/);
    await editor.fill(`${await editor.inputValue()} End every answer with "Anything else?"`);
    await page.getByRole('button', { name: 'Save', exact: true }).first().click();

    const dialog = page.getByRole('dialog', { name: 'Add prompt' });
    assert.equal(await dialog.getByLabel('Name').inputValue(), 'Friendly support');
    await dialog.getByRole('button', { name: 'Add prompt' }).click();
    await dialog.waitFor({ state: 'detached' });
    await page.getByRole('button', { name: '✓ Saved' }).waitFor();

    await page.getByRole('button', { name: 'Saved prompt: Friendly support' }).click();
    await page.getByRole('menu').getByText('CUSTOM').waitFor();
    await page.keyboard.press('Escape');
    // The copy is the active prompt, so it cannot be deleted; the system prompt stays as it was.
    assert.equal(await page.getByRole('button', { name: 'Delete prompt' }).isDisabled(), true);

    const tuned = await ask(page, name, 'Do you ship abroad?');
    assert.match(tuned, /^Happy to help!/);
    assert.match(tuned, /Anything else\?/);
    await page.getByRole('button', { name: 'Toggle theme' }).waitFor();
    await screenshots(page, 'builder');

    await page
      .getByRole('button', { name: /— model privacy classification$/ })
      .first()
      .click();
    const privacy = page.getByRole('dialog', { name: 'How we classify model privacy' });
    await privacy.getByText('Classifications are reviewed by our legal team as provider policies change.').waitFor();
    assert.deepEqual(await seriousViolations(page, '[role=dialog]'), []);
    await page.close();
  });

  test('a new header colour and title are saved and the chat panel takes them', async () => {
    const page = await browser.page();
    await signIn(page, 'owner@example.com');
    await signedInAs(page, 'owner@example.com');
    await createOwnBot(page, 'Look Bot');
    await openView(page, 'Appearance');
    await page.getByRole('heading', { name: 'Appearance' }).waitFor();
    assert.deepEqual(await seriousViolations(page, 'section.pv-view'), []);

    const title = `Concierge ${Date.now().toString(36)}`;
    await page.getByRole('textbox', { name: 'Chat title' }).fill(title);
    await page.getByText('UNSAVED CHANGES').waitFor();
    await page.getByRole('button', { name: /Brand Style/ }).click();
    await page.getByLabel('Logo file').setInputFiles({
      name: 'huge.png',
      mimeType: 'image/png',
      buffer: Buffer.alloc(6 * 1024 * 1024),
    });
    await page.getByRole('alert').getByText('Logo must be an image up to 5 MB.').waitFor();
    await page.getByLabel('Header background color').fill('#7b2fa0');
    await page.locator('.pv-ap-widget-head[style*="rgb(123, 47, 160)"]').waitFor();
    assert.deepEqual(await seriousViolations(page, 'section.pv-view'), []);
    await screenshots(page, 'appearance');

    await page.getByRole('button', { name: 'Save changes' }).click();
    await page.getByText('SAVED', { exact: true }).waitFor();

    await openView(page, 'Tune bot');
    const panel = page.getByRole('region', { name: `Chat with ${title}` });
    const head = panel.locator('.pv-chat-head');
    await head.getByText(title).waitFor();
    assert.equal(await head.evaluate((el) => getComputedStyle(el).backgroundColor), 'rgb(123, 47, 160)');
    await page.close();
  });
});
