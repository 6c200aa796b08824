// Walking the frame the way a signed-in user can, for checks that must reach every view:
// whatever the sidebar offers, the logo's target and the account menu's entries.
import { seriousViolations } from './axe.mjs';

const VIEW = 'section.pv-view';

/** The label of the view the frame shows now (its region's name). */
export async function shownView(page) {
  return page.locator(VIEW).getAttribute('aria-label');
}

/**
 * Waits until the shown view has loaded: its code arrived and nothing in it still says it is
 * loading. A view that keeps a spinner (something in progress) is judged after a while anyway.
 */
export async function viewSettled(page, label) {
  await page.locator(`${VIEW}[aria-label="${label}"]`).waitFor();
  await page
    .waitForFunction(
      (selector) => {
        const view = document.querySelector(selector);
        if (!view || view.querySelector('[aria-label="Loading view"], [aria-busy="true"], .mantine-Loader'))
          return false;
        return !/Loading[^\n]*…/.test(view.innerText);
      },
      VIEW,
      { timeout: 10_000 },
    )
    .catch(() => {});
}

/** Switches the theme with the title bar's switch, pressed from the page (an open dialog's overlay covers it). */
export async function switchTheme(page, theme) {
  await page.evaluate((wanted) => {
    if (document.documentElement.dataset.theme !== wanted) {
      document.querySelector('[aria-label="Toggle theme"]').click();
    }
  }, theme);
  await page.waitForFunction((wanted) => document.documentElement.dataset.theme === wanted, theme);
}

/**
 * Opens every view the frame offers this user, one after the other in the same page, and
 * calls `visit(label)` with each one shown and settled: first the sidebar's entries, then the
 * logo's target, then what the account menu adds (everything but "Log out").
 */
export async function visitOfferedViews(page, visit) {
  const seen = new Set();
  const open = async (label) => {
    await viewSettled(page, label);
    if (seen.has(label)) return;
    seen.add(label);
    await visit(label);
  };

  const entries = page.locator('nav[aria-label="Main"] .pv-nav-list button');
  await entries.first().waitFor();
  for (const label of await entries.evaluateAll((buttons) => buttons.map((b) => b.getAttribute('aria-label')))) {
    await page.locator(`nav[aria-label="Main"] .pv-nav-list button[aria-label="${label}"]`).click();
    await open(label);
  }

  await page.getByRole('button', { name: 'palvinor — view your statistics' }).first().click();
  await page
    .waitForFunction((labels) => !labels.includes(document.querySelector('section.pv-view')?.ariaLabel), [...seen])
    .catch(() => {});
  await open(await shownView(page));

  await page.getByRole('button', { name: 'Expand sidebar' }).click();
  const menuEntries = async () => {
    await page.locator('.pv-account-button').click();
    const items = page.getByRole('menuitem');
    await items.first().waitFor();
    return items;
  };
  const names = (await (await menuEntries()).allTextContents()).map((text) => text.trim());
  await page.keyboard.press('Escape');
  for (const name of names.filter((text) => text !== 'Log out')) {
    await (await menuEntries()).filter({ hasText: name }).first().click();
    // Gone, not fading: a closing menu over the sidebar would be judged with what lies under it.
    await page.getByRole('menu').waitFor({ state: 'detached' });
    await page.mouse.move(0, 0);
    await open(await shownView(page));
  }
  await page.getByRole('button', { name: 'Collapse sidebar' }).click();
  return [...seen];
}

/** Axe's serious and critical findings as lines that say where each was found. */
export async function findingsIn(page, where, selector) {
  return (await seriousViolations(page, selector)).map((line) => `${where} · ${line}`);
}

/**
 * What the focused element shows of its focus: null when nothing but the page has focus or the
 * element draws no ring, else the ring's contrast against the surface behind the element.
 */
export async function focusRing(page) {
  return page.evaluate(() => {
    const element = document.activeElement;
    if (!element || element === document.body || element === document.documentElement) return null;
    const rgb = (text) => {
      const parts = text.match(/[\d.]+/g)?.map(Number) ?? [];
      return { r: parts[0] ?? 0, g: parts[1] ?? 0, b: parts[2] ?? 0, a: parts[3] ?? 1 };
    };
    const luminance = ({ r, g, b }) => {
      const channel = (c) => {
        const v = c / 255;
        return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
      };
      return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
    };
    const surfaceBehind = (start) => {
      for (let node = start; node; node = node.parentElement) {
        const colour = rgb(getComputedStyle(node).backgroundColor);
        if (colour.a > 0.5) return colour;
      }
      return rgb(getComputedStyle(document.body).backgroundColor);
    };
    const style = getComputedStyle(element);
    const outlined = style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 1;
    const ring = outlined ? rgb(style.outlineColor) : null;
    if (!ring || ring.a < 0.5) return { name: element.outerHTML.slice(0, 120), contrast: 0 };
    const [light, dark] = [luminance(ring), luminance(surfaceBehind(element.parentElement))].sort((a, b) => b - a);
    return { name: element.outerHTML.slice(0, 120), contrast: (light + 0.05) / (dark + 0.05) };
  });
}

/**
 * Whether focus left the page because it went past the last control: then the next Tab lands on
 * the window's first control again.
 */
export async function pastLastControl(page) {
  await page.keyboard.press('Tab');
  return page.evaluate(() => {
    const controls = document.querySelectorAll(
      'a[href], button:not([disabled]), input:not([disabled]), select:not([disabled]), textarea:not([disabled]), [tabindex]:not([tabindex="-1"])',
    );
    const first = [...controls].find((element) => element.checkVisibility({ visibilityProperty: true }));
    return first !== undefined && first === document.activeElement;
  });
}
