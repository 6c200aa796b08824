// Steps inside the signed-in frame that several flows share.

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
