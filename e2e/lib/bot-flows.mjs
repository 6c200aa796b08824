// Flows that need a bot of their own, so that what they change (its name, its look, its
// prompt) never reaches the flows that run after them on the same sandbox.
import { openManageBots } from './frame.mjs';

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
