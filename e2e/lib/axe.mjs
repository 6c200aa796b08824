// Accessibility checks with axe-core (one of the UI's development packages).
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { REPO } from './services.mjs';

const axeSource = readFileSync(createRequire(join(REPO, 'ui', 'package.json')).resolve('axe-core/axe.min.js'), 'utf8');

/**
 * The serious and critical axe violations on the page, or inside the element a selector
 * names (one view's region), as "rule: target" lines.
 */
export async function seriousViolations(page, selector) {
  // A dialog still fading in, or colours still easing after a theme switch, blend text with
  // what lies behind: contrast would be judged on a frame nobody reads. Finite animations
  // and transitions end first; spinners run on.
  await page
    .waitForFunction(
      () =>
        [...document.querySelectorAll('[role=dialog]')].every((dialog) => getComputedStyle(dialog).opacity === '1') &&
        document.getAnimations().every((animation) => animation.effect?.getTiming().iterations === Infinity),
      null,
      { timeout: 5000 },
    )
    .catch(() => {});
  // Once per page: the library is half a megabyte.
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ content: axeSource });
  const results = await page.evaluate(
    (within) => window.axe.run(within ? document.querySelector(within) : document, { resultTypes: ['violations'] }),
    selector,
  );
  return results.violations
    .filter((violation) => violation.impact === 'serious' || violation.impact === 'critical')
    .flatMap((violation) => violation.nodes.map((node) => `${violation.id}: ${node.target.join(' ')}`));
}
