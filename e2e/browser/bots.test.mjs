// The bot list and the permission model in the browser, against the sandbox.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, signIn, signedInAs } from '../lib/browser.mjs';
import { seriousViolations } from '../lib/axe.mjs';
import { currentView, openManageBots, sidebarViews } from '../lib/frame.mjs';

describe('bots and permissions in the browser', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
  });

  test('the owner creates a bot and lands in its knowledge view', async () => {
    const page = await browser.page();
    await signIn(page, 'owner@example.com');
    await signedInAs(page, 'owner@example.com');
    await openManageBots(page);
    await page.getByRole('button', { name: 'Open Acme Support' }).waitFor();

    const name = `Flow Bot ${Date.now().toString(36)}`;
    await page.getByRole('button', { name: '+ Create Chatbot' }).first().click();
    const dialog = page.getByRole('dialog', { name: 'Create Chatbot' });
    await dialog.getByLabel('Bot Name').fill(name);
    await dialog.getByLabel('Chat Limit').fill('25');
    await dialog.getByRole('button', { name: 'Create Chatbot' }).click();

    await page.getByText('Chatbot Created', { exact: true }).waitFor();
    await page.getByRole('region', { name: 'Knowledge' }).waitFor();
    assert.equal(await currentView(page), 'Knowledge');

    // The new bot is listed last (oldest first) with its allocation.
    await openManageBots(page);
    const card = page.locator('.pv-botcard', { has: page.getByRole('button', { name: `Open ${name}` }) });
    await card.waitFor();
    assert.match(await card.innerText(), /0 \/ 25/);
    // The list and the expanded sidebar with its account menu pass axe's serious rules.
    await page.getByRole('button', { name: 'Expand sidebar' }).click();
    await page.getByRole('button', { name: /^Olivia Owner/ }).click();
    await page.getByRole('menuitem', { name: 'Log out' }).waitFor();
    assert.deepEqual(await seriousViolations(page), []);
    await page.close();
  });

  test('the team member sees only the views their assignment allows', async () => {
    const page = await browser.page();
    await signIn(page, 'member@example.com');
    await signedInAs(page, 'member@example.com');
    // Acme Support is their first assigned bot: chat logs and appearance to view, the
    // lead form on, no tuning; owner-only views never show.
    await page.getByRole('button', { name: 'Chat logs' }).waitFor();
    assert.deepEqual(await sidebarViews(page), ['Conversation', 'Knowledge', 'Chat logs', 'Leads', 'Appearance']);

    // The logo leads to the account, not to the bot list.
    await page.getByRole('button', { name: 'palvinor — view your statistics' }).click();
    await page.getByRole('region', { name: 'Account' }).waitFor();
    assert.equal(await page.getByRole('heading', { name: 'Manage Bots' }).count(), 0);
    await page.close();
  });
});
