// Pictures of a page in both themes and both window sizes, for looking at after changing a view.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { REPO } from './services.mjs';

export const SHOTS = join(REPO, 'build', 'screenshots');
export const SHOT_SIZES = [
  { width: 1024, height: 700 },
  { width: 1920, height: 1080 },
];

/**
 * Saves build/screenshots/NAME-THEME-WxH.png for each theme and size, then restores the usual
 * size; `themes` false for pages without the app's theme button.
 */
export async function screenshots(page, name, { themes = true } = {}) {
  mkdirSync(SHOTS, { recursive: true });
  for (const theme of themes ? ['light', 'dark'] : ['page']) {
    if (themes) {
      const current = await page.evaluate(() => document.documentElement.dataset.theme);
      if (current !== theme) await page.getByRole('button', { name: 'Toggle theme' }).click();
    }
    for (const size of SHOT_SIZES) {
      await page.setViewportSize(size);
      await page.screenshot({ path: join(SHOTS, `${name}-${theme}-${size.width}x${size.height}.png`) });
    }
  }
  await page.setViewportSize({ width: 1280, height: 800 });
}
