// Steps of the bot configuration flows: a bot of the flow's own (so that what a flow changes —
// its name, its look, its prompt — never reaches the flows that run after it on the same
// sandbox), opened as the current bot, and the view looked at in both themes.
import assert from 'node:assert/strict';
import { after, before } from 'node:test';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { seriousViolations } from './axe.mjs';
import { launchBrowser } from './browser.mjs';
import { openManageBots } from './frame.mjs';
import { apiToken } from './record-flows.mjs';
import { SHOTS, SHOT_SIZES } from './screenshots.mjs';
import { SANDBOX_URL } from './services.mjs';

/** Creates a bot from the bot list; it becomes the active bot. Answers its name. */
export async function createOwnBot(page, prefix) {
  const name = `${prefix} ${Date.now().toString(36)}`;
  await openManageBots(page);
  await page.getByRole('button', { name: '+ Create Chatbot' }).first().click();
  const dialog = page.getByRole('dialog', { name: 'Create Chatbot' });
  await dialog.getByLabel('Bot Name').fill(name);
  await dialog.getByLabel('Chat Limit').fill('50');
  await dialog.getByRole('button', { name: 'Create Chatbot' }).click();
  await page.getByRole('region', { name: 'Knowledge' }).waitFor();
  return name;
}

/** Opens a view from the collapsed sidebar. */
export async function openView(page, label) {
  await page.getByRole('button', { name: label, exact: true }).click();
}

/** Creates a bot through the API; answers its id. */
export async function createChatbotByApi(token, name) {
  const answer = await fetch(SANDBOX_URL + '/chatbot', {
    method: 'POST',
    headers: { 'content-type': 'application/json', authorization: `Bearer ${token}` },
    body: JSON.stringify({ name, chatLimit: 100, isPublic: true }),
  });
  assert.equal(answer.status, 201, `creating ${name}`);
  return (await answer.json()).data.chatbot.id;
}

/** Deletes a bot through the API, if it is still there. */
export async function deleteChatbotByApi(token, id, name) {
  await fetch(`${SANDBOX_URL}/chatbot/${id}`, {
    method: 'DELETE',
    headers: { 'content-type': 'application/json', authorization: `Bearer ${token}` },
    body: JSON.stringify({ typedChatbotName: name }),
  });
}

/** Makes `name` the current bot through its card on the bot list (which opens the chat view). */
export async function makeCurrent(page, name) {
  await openManageBots(page);
  await page.getByRole('button', { name: `Open ${name}`, exact: true }).click();
  await page.locator('.pv-chat-title').first().waitFor();
}

export async function setTheme(page, theme) {
  const current = await page.evaluate(() => document.documentElement.dataset.theme);
  if (current !== theme) await page.getByRole('button', { name: 'Toggle theme' }).click();
  await page.waitForFunction((wanted) => document.documentElement.dataset.theme === wanted, theme);
}

/**
 * Checks the view with axe in both themes and keeps a picture of each theme at both window
 * sizes in build/screenshots/, named after `prefix`. `open` and
 * `close` wrap each theme's look, for a dialog.
 */
export async function checkBothThemes(page, selector, prefix, { open = async () => {}, close = async () => {} } = {}) {
  for (const theme of ['light', 'dark']) {
    await setTheme(page, theme);
    // A modal (opened here) keeps the theme switch out of reach, so it opens per theme.
    await open();
    assert.deepEqual(await seriousViolations(page, selector), [], `${prefix} ${theme}`);
    mkdirSync(SHOTS, { recursive: true });
    for (const size of SHOT_SIZES) {
      await page.setViewportSize(size);
      await page.screenshot({ path: join(SHOTS, `${prefix}-${theme}-${size.width}x${size.height}.png`) });
    }
    await page.setViewportSize({ width: 1280, height: 800 });
    await close();
  }
  await setTheme(page, 'light');
}

/**
 * A browser and a bot of the owner's own for one `describe` block. At the end the bot goes,
 * under whichever of `names` it carries by then; a flow that deleted it itself clears
 * `botId`. `setUp` runs once the bot exists (to buy it a line, say).
 */
export function ownBotFixture(name, { names = [name], setUp = async () => {} } = {}) {
  const fixture = { browser: undefined, token: undefined, botId: undefined };
  before(async () => {
    fixture.browser = await launchBrowser();
    fixture.token = await apiToken('owner@example.com');
    fixture.botId = await createChatbotByApi(fixture.token, name);
    await setUp(fixture);
  });
  after(async () => {
    await fixture.browser?.close();
    if (!fixture.token || !fixture.botId) return;
    for (const each of names) await deleteChatbotByApi(fixture.token, fixture.botId, each);
  });
  return fixture;
}
