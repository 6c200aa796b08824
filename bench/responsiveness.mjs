// Responsiveness in Chromium (headless, playwright-core): the longest
// main-thread task while the UI does something heavy, seen by a
// PerformanceObserver for long tasks.
import { launchBrowser, signIn } from '../e2e/lib/browser.mjs';

const observeLongTasks = () => {
  window.__longest = 0;
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) window.__longest = Math.max(window.__longest, entry.duration);
  }).observe({ type: 'longtask' });
};

/** Visits every view of the sidebar in turn and answers the longest task seen. */
async function switchViews(page) {
  await page.evaluate(observeLongTasks);
  const items = page.locator('nav[aria-label="Main"] .pv-nav-item');
  const count = await items.count();
  if (count === 0) return 'no views to switch (frame not built)';
  for (let i = 0; i < count; i++) {
    await items.nth(i).click();
    await page.waitForTimeout(300);
  }
  // Long tasks shorter than 50 ms are not reported: 0 means none reached it.
  return page.evaluate(() => window.__longest);
}

export async function benchResponsiveness({ code }) {
  const browser = await launchBrowser();
  try {
    const page = await browser.page();
    await signIn(page, 'owner@example.com', code);
    await page.waitForFunction(() => performance.getEntriesByName('palvinor:frame-painted').length > 0);
    return { 'switching every view': await switchViews(page) };
  } finally {
    await browser.close();
  }
}
