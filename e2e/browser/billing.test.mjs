// Plans & Billing in the browser, against the sandbox: the demo account's paid plan with
// its usage and invoices, and the past-due account's payment banner; each passes axe.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, signIn, signedInAs } from '../lib/browser.mjs';
import { seriousViolations } from '../lib/axe.mjs';
import { screenshots } from '../lib/screenshots.mjs';

async function openBilling(browser, email) {
  const page = await browser.page();
  await signIn(page, email);
  await signedInAs(page, email);
  await page.getByRole('button', { name: 'Plans & Billing', exact: true }).click();
  await page.getByRole('heading', { name: 'Plans & Billing' }).waitFor();
  return page;
}

describe('plans and billing in the browser', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
  });

  test('the demo account sees its plan, usage, cards, add-ons and invoices', async () => {
    const page = await openBilling(browser, 'owner@example.com');
    const card = page.getByRole('region', { name: 'Current plan' });
    await card.getByText('Growth', { exact: true }).waitFor();
    await card.getByText('ACTIVE', { exact: true }).waitFor();
    await card.getByText(/^\$99\.00\/mo · billed monthly · renews /).waitFor();
    await card.getByRole('progressbar', { name: 'Message Credit' }).waitFor();
    assert.equal(await page.getByRole('button', { name: 'Current Plan: Growth' }).isDisabled(), true);
    assert.equal(await page.getByRole('button', { name: 'Downgrade: Basic' }).isEnabled(), true);
    await page.getByRole('button', { name: 'Contact Us: Enterprise' }).waitFor();
    // The plan sold through the other storefront is not offered here.
    assert.equal(await page.getByRole('article', { name: 'Growth (store app)' }).count(), 0);
    await page.getByRole('radio', { name: 'Yearly · Save 20%' }).click();
    await page.getByRole('article', { name: 'Basic' }).getByText('$278').waitFor();
    assert.deepEqual(await seriousViolations(page, 'section.pv-view'), []);
    await screenshots(page, 'billing-plans');

    await page.getByRole('tab', { name: 'Add-ons' }).click();
    await page.getByRole('button', { name: 'Add: Team seats' }).waitFor();
    assert.deepEqual(await seriousViolations(page, 'section.pv-view'), []);

    await page.getByRole('tab', { name: 'Billing History' }).click();
    const rows = page.locator('.pv-bill-history tbody tr');
    await rows.first().waitFor();
    assert.match(await rows.first().innerText(), /Growth plan \(monthly\)\s+\$99\.00\s+Paid/);
    assert.deepEqual(await seriousViolations(page, 'section.pv-view'), []);
    await page.locator('.pv-bill-history').scrollIntoViewIfNeeded();
    await screenshots(page, 'billing-history');
    await page.close();
  });

  test('the past-due account is warned, with the way to update its card', async () => {
    const page = await openBilling(browser, 'pastdue@example.com');
    const banner = page.getByRole('alert', { name: 'Payment Failed — Action Required' });
    await banner.getByText(/^Your payment failed on .+ at .+\. Attempt 2 of 3\.$/).waitFor();
    await banner.getByText(/^Next automatic retry: .+ \(in 2 days\)$/).waitFor();
    await banner.getByRole('button', { name: 'Update Payment Method' }).waitFor();
    await page.getByRole('region', { name: 'Current plan' }).getByText('PAST_DUE', { exact: true }).waitFor();
    assert.equal(await page.getByRole('button', { name: 'Resubscribe: Basic' }).isEnabled(), true);
    assert.deepEqual(await seriousViolations(page, 'section.pv-view'), []);
    await screenshots(page, 'billing-past-due');
    await page.close();
  });
});
