// The chat workspace outside the shell: a question answered from the bot's knowledge,
// streamed in with numbered citations that the sources panel lists.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, signIn, signedInAs } from '../lib/browser.mjs';
import { ACME_SUPPORT } from '../lib/chat-flows.mjs';

/** Signs the owner in, starts a fresh chat with the demo bot (the inbox may have opened a seeded one) and asks. */
async function askInNewChat(page, question) {
  await signIn(page, 'owner@example.com');
  await signedInAs(page, 'owner@example.com');
  await page.getByRole('button', { name: 'Switch chatbot' }).getByText(ACME_SUPPORT.name).waitFor();
  await page.getByRole('button', { name: '+ New chat', exact: true }).click();
  const composer = page.getByLabel(`Message ${ACME_SUPPORT.name}`);
  await composer.fill(question);
  await composer.press('Enter');
  return composer;
}

describe('chat in the browser', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
  });

  test('an answer streams in with citations and the sources panel shows them', async () => {
    const page = await browser.page();
    const composer = await askInNewChat(page, 'How long do refunds take?');

    // While it streams, the composer is locked and a partial answer grows.
    await page.locator('.pv-cursor').waitFor();
    assert.equal(await composer.isDisabled(), true);

    const answer = page.locator('.pv-msg-bot').filter({ hasText: '5 to 7 business days' }).last();
    await answer.getByRole('button', { name: /^Source 1: / }).waitFor();
    assert.equal(await page.locator('.pv-cursor').count(), 0);
    await answer.getByText('Copy answer').waitFor();

    const panel = page.getByRole('complementary', { name: 'Sources in this answer' });
    await panel.getByText('SOURCES IN THIS ANSWER').waitFor();
    const cards = panel.locator('.pv-source-card');
    assert.ok((await cards.count()) >= 1);
    await cards.first().getByText('Return-Policy.pdf').waitFor();
    await cards.first().getByText('PDF', { exact: true }).waitFor();
    await panel.getByText(/documents connected/).waitFor();

    // The conversation now leads the inbox, and the panel folds away and back.
    await page.getByRole('button', { name: 'Hide sources panel' }).click();
    await page.getByRole('button', { name: 'Show sources in this answer' }).click();
    await panel.waitFor();
    await page.close();
  });

  test('switching to a longer conversation and back shows each one’s own messages', async () => {
    const page = await browser.page();
    await askInNewChat(page, 'Can I return opened items?');
    const thread = page.locator('.pv-thread');
    await thread.locator('.pv-msg-bot').getByText('Copy answer').waitFor();

    // The seeded pinned conversation has two questions and two answers.
    await page.getByRole('button', { name: 'Pinned', exact: true }).click();
    await page.locator('.pv-row-title', { hasText: 'How long do refunds take?' }).first().click();
    await thread.getByText('Is there a restocking fee?').waitFor();
    assert.equal(await thread.locator('.pv-msg').count(), 4);

    await page.getByRole('button', { name: 'All', exact: true }).click();
    await page.locator('.pv-row-title', { hasText: 'Can I return opened items?' }).first().click();
    await thread.getByText('Can I return opened items?').waitFor();
    await thread.getByText('Is there a restocking fee?').waitFor({ state: 'detached' });
    await thread.locator('.pv-msg-bot').getByText('Copy answer').waitFor();
    assert.equal(await thread.locator('.pv-msg').count(), 2);
    await page.close();
  });

  test('a seeded conversation opens with its cited answers', async () => {
    const page = await browser.page();
    await signIn(page, 'admin@example.com');
    await signedInAs(page, 'admin@example.com');
    await page.getByRole('button', { name: 'Pinned', exact: true }).click();
    await page.getByText('How long do refunds take?').first().click();
    await page.locator('.pv-msg-bot .pv-cite-mark').first().waitFor();
    await page.getByRole('complementary', { name: 'Sources in this answer' }).waitFor();
    await page.close();
  });
});
