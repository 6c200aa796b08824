// Pictures of a view for looking at: both themes, both window sizes, under build/screenshots/.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { REPO } from './services.mjs';

const SHOTS = join(REPO, 'build', 'screenshots');
const SIZES = [
  { width: 1024, height: 700 },
  { width: 1920, height: 1080 },
];

export async function viewScreenshots(page, name) {
  mkdirSync(SHOTS, { recursive: true });
  for (const theme of ['light', 'dark']) {
    const current = await page.evaluate(() => document.documentElement.dataset.theme);
    if (current !== theme) await page.getByRole('button', { name: 'Toggle theme' }).click();
    for (const size of SIZES) {
      await page.setViewportSize(size);
      await page.screenshot({ path: join(SHOTS, `${name}-${theme}-${size.width}x${size.height}.png`) });
    }
  }
  await page.setViewportSize({ width: 1280, height: 800 });
}
