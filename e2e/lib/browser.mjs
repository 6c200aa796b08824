// The built UI in Debian's Chromium, outside the shell: the same bundle the app
// embeds, served at 127.0.0.1:9000 and talking to the sandbox directly.
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { REPO, SIGN_IN_CODE, UI_URL } from './services.mjs';

// playwright-core is one of the UI's development packages.
const { chromium } = createRequire(join(REPO, 'ui', 'package.json'))('playwright-core');

/**
 * A fresh headless Chromium with its own profile. `page()` opens the UI in a new
 * isolated context; `close()` ends the browser and removes the profile.
 */
export async function launchBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'palvinor-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    viewport: { width: 1280, height: 800 },
    args: ['--no-sandbox', '--disable-background-networking', '--no-first-run', '--disable-sync'],
  });
  return {
    context,
    async page(path = '/') {
      const page = await context.newPage();
      await page.goto(UI_URL + path);
      return page;
    },
    async close() {
      await context.close().catch(() => {});
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

/** Signs in on the sign-in screen with the sandbox's fixed e-mail code. */
export async function signIn(page, email, code = SIGN_IN_CODE) {
  await page.getByLabel('Email address').fill(email);
  await page.getByRole('button', { name: 'Continue', exact: true }).click();
  await page.getByLabel('One-time code').first().waitFor();
  await page.keyboard.type(code);
}

/** Waits for the navigation frame of the signed-in user with this e-mail address. */
export async function signedInAs(page, email) {
  await page.locator(`nav[aria-label="Main"] [title="Account — ${email}"]`).waitFor();
}
