// Steps inside the signed-in frame that several flows share.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { SHOTS, SHOT_SIZES } from './screenshots.mjs';

/** The accessible names of the collapsed sidebar's view buttons, in order. */
export async function sidebarViews(page) {
  const nav = page.locator('nav[aria-label="Main"] .pv-nav-list button');
  await nav.first().waitFor();
  return nav.evaluateAll((buttons) => buttons.map((button) => button.getAttribute('aria-label')));
}

/** The label of the view the sidebar marks as current. */
export async function currentView(page) {
  return page.locator('nav[aria-label="Main"] [aria-current="page"]').getAttribute('aria-label');
}

/** Opens the bot list through the logo, as users reach it. */
export async function openManageBots(page) {
  await page.getByRole('button', { name: 'palvinor — view your statistics' }).click();
  await page.getByRole('heading', { name: 'Manage Bots' }).waitFor();
}

/** Opens an entry of the account menu (the sidebar expands first when collapsed). */
export async function openFromAccountMenu(page, entry) {
  const expand = page.getByRole('button', { name: 'Expand sidebar' });
  if (await expand.isVisible()) await expand.click();
  await page.locator('.pv-account-button').click();
  await page.getByRole('menuitem', { name: entry, exact: true }).click();
}

/** Saves the page at both sizes in the theme shown now under build/screenshots/FOLDER/NAME-THEME-WIDTH.png. */
export async function shoot(page, folder, name) {
  const shots = join(SHOTS, folder);
  mkdirSync(shots, { recursive: true });
  const theme = await page.evaluate(() => document.documentElement.dataset.theme);
  for (const size of SHOT_SIZES) {
    await page.setViewportSize(size);
    await page.screenshot({ path: join(shots, `${name}-${theme}-${size.width}.png`) });
  }
  await page.setViewportSize({ width: 1280, height: 800 });
}

/** Waits until the open dialog has finished fading in, so checks and pictures see it settled. */
export async function dialogSettled(page) {
  await page.waitForFunction(() => {
    const dialog = document.querySelector('[role=dialog]');
    return !!dialog && dialog.getAnimations({ subtree: true }).length === 0 && getComputedStyle(dialog).opacity === '1';
  });
}
