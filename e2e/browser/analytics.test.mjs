// The dashboard and the ROI report in the browser, against the sandbox's demo history:
// a chat in the dashboard's own panel is counted at once, and the report follows a period.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, signIn, signedInAs } from '../lib/browser.mjs';
import { seriousViolations } from '../lib/axe.mjs';
import { ACME_SUPPORT } from '../lib/chat-flows.mjs';
import { screenshots } from '../lib/screenshots.mjs';

/** The figure a stat card shows, as a number. */
async function cardFigure(page, caption) {
  const text = await page.getByRole('region', { name: caption }).locator('.pv-an-stat-value').innerText();
  return Number(text.split(' ')[0].replaceAll(',', ''));
}

async function openOwnerView(browser, label, heading) {
  const page = await browser.page();
  await signIn(page, 'owner@example.com');
  await signedInAs(page, 'owner@example.com');
  await page.getByRole('button', { name: label, exact: true }).click();
  await page.getByRole('heading', { name: heading }).waitFor();
  return page;
}

describe('analytics in the browser', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
  });

  test('the dashboard counts a chat in its own panel at once', async () => {
    const page = await openOwnerView(browser, 'Dashboard', 'Dashboard');
    await page.getByRole('button', { name: 'Date range: Today' }).waitFor();
    const bars = page.getByRole('list', { name: 'Messages per period' }).getByRole('img');
    await bars.first().waitFor();
    const used = await cardFigure(page, 'MESSAGES USED');
    assert.deepEqual(await seriousViolations(page, 'section.pv-view'), []);

    const composer = page.getByLabel(`Message ${ACME_SUPPORT.name}`);
    await composer.fill('How long do refunds take?');
    await composer.press('Enter');
    await page.locator('.pv-msg-bot').getByText('Copy answer').waitFor();
    await page.waitForFunction(
      ([before]) => {
        const card = document.querySelector('[aria-label="MESSAGES USED"] .pv-an-stat-value');
        return card !== null && Number(card.textContent.split(' ')[0].replaceAll(',', '')) > before;
      },
      [used],
    );

    await page.getByRole('button', { name: 'Date range: Today' }).click();
    await page.getByRole('menuitem', { name: 'This Year' }).click();
    await page.getByRole('img', { name: /^Jan · \d+ messages?$/ }).waitFor();
    await screenshots(page, 'dashboard');
    await page.close();
  });

  test('the ROI report shows a period’s savings and its trend', async () => {
    const page = await openOwnerView(browser, 'ROI & Metrics', 'ROI & Metrics');
    const savings = page.getByRole('region', { name: 'ESTIMATED SAVINGS' });
    await savings.locator('.pv-an-stat-value', { hasText: /^\$[\d,]+ this period$/ }).waitFor();
    await page
      .getByRole('region', { name: 'ACTIVE USERS' })
      .getByText(/^[\d,]+$/)
      .waitFor();

    await page.getByRole('button', { name: /This Month/ }).click();
    await page.getByRole('menuitem', { name: 'Last 7 Days' }).click();
    await page.getByText('(daily)').waitFor();
    const trend = page.getByRole('list', { name: 'Savings per period' }).getByRole('img');
    await trend.first().waitFor();
    assert.equal(await trend.count(), 7);
    await page.getByRole('button', { name: 'Conversations', exact: true }).click();
    await page.getByRole('list', { name: 'Conversations per period' }).getByRole('img').first().waitFor();
    assert.deepEqual(await seriousViolations(page, 'section.pv-view'), []);
    await screenshots(page, 'roi');
    await page.close();
  });
});
