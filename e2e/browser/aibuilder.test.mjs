// The AI builder in the browser against the sandbox: a proposal renames a bot and changes its
// header colour; the chat view shows both, and a rollback brings the old ones back.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { signIn, signedInAs } from '../lib/browser.mjs';
import { checkBothThemes, makeCurrent, ownBotFixture } from '../lib/bot-flows.mjs';

const BOT = 'Builder Flow Bot';
const RENAMED = 'Builder Flow Concierge';

async function chatHeader(page) {
  const header = page.locator('.pv-chat-head').first();
  await header.waitFor();
  return {
    title: await page.locator('.pv-chat-title').first().innerText(),
    background: await header.evaluate((element) => getComputedStyle(element).backgroundColor),
  };
}

describe('the AI builder in the browser', () => {
  const own = ownBotFixture(BOT, { names: [BOT, RENAMED] });

  test('applies a rename and a header colour, then rolls both back', async () => {
    const page = await own.browser.page();
    await signIn(page, 'owner@example.com');
    await signedInAs(page, 'owner@example.com');
    await makeCurrent(page, BOT);
    const before = await chatHeader(page);
    assert.equal(before.title, BOT);

    await page.getByRole('button', { name: 'AI builder', exact: true }).click();
    await page.getByRole('heading', { name: 'AI builder' }).waitFor();
    await page.getByText('Modify', { exact: true }).click();
    await page.getByRole('combobox', { name: 'Target chatbot' }).selectOption({ label: BOT });
    const composer = page.getByRole('textbox', { name: 'Message the AI builder' });
    await composer.fill(`Rename the bot to ${RENAMED} and make the header colour #0A7B53`);
    await composer.press('Enter');
    const card = page.locator('.pv-ab-proposal', { hasText: `Rename to “${RENAMED}” · Header #0A7B53` });
    await card.waitFor();
    await checkBothThemes(page, '.pv-ab-page', 'aibuilder');
    await card.getByRole('button', { name: 'Apply' }).click();
    await card.getByText('APPLIED', { exact: true }).waitFor();

    await page.getByRole('button', { name: 'Conversation', exact: true }).click();
    await page.waitForFunction((wanted) => document.querySelector('.pv-chat-title')?.textContent === wanted, RENAMED);
    assert.deepEqual(await chatHeader(page), { title: RENAMED, background: 'rgb(10, 123, 83)' });

    await page.getByRole('button', { name: 'AI builder', exact: true }).click();
    await card.getByRole('button', { name: 'Rollback' }).click();
    await card.getByText('ROLLED_BACK', { exact: true }).waitFor();
    await page.getByRole('button', { name: 'Conversation', exact: true }).click();
    await page.waitForFunction((wanted) => document.querySelector('.pv-chat-title')?.textContent === wanted, BOT);
    assert.deepEqual(await chatHeader(page), before);
  });
});
