// Leads and the handoff inbox in the built UI against the sandbox's demo data.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, signIn, signedInAs } from '../lib/browser.mjs';

describe('leads and handoff', () => {
  let browser;
  let page;
  before(async () => {
    browser = await launchBrowser();
    page = await browser.page();
    await signIn(page, 'admin@example.com');
    await signedInAs(page, 'admin@example.com');
  });
  after(async () => {
    await browser?.close();
  });

  test('lists the last 30 days of leads and opens one', async () => {
    await page.getByRole('button', { name: 'Leads', exact: true }).click();
    await page.getByRole('heading', { name: 'Leads' }).waitFor();
    // Ten of the twelve demo leads are younger than 30 days.
    await page.getByText('10 leads').waitFor();
    await page.getByLabel('Search leads').fill('kwame');
    await page.getByText('1 lead', { exact: true }).waitFor();
    await page.getByRole('cell', { name: 'Kwame Mensah', exact: true }).click();
    const dialog = page.getByRole('dialog', { name: 'Lead details' });
    await dialog.getByText('Can the bot speak Twi, Ga, or Ewe?').waitFor();
    await dialog.getByRole('button', { name: 'Close', exact: true }).click();
  });

  test('resolves the newest pending handoff request', async () => {
    await page.getByRole('button', { name: 'Handoff', exact: true }).click();
    await page.getByRole('heading', { name: 'Human handoff' }).waitFor();
    // Acme Support starts with two pending requests; the newest is selected first.
    await page.getByText('NEEDS ATTENTION (2)').waitFor();
    await page.getByText('2 pending · 1 in progress · 2 resolved', { exact: false }).waitFor();
    const detail = page.getByRole('article', { name: 'Handoff request' });
    assert.equal(await detail.getByRole('heading').textContent(), 'Maya Chen');
    await detail.getByRole('button', { name: 'Resolve' }).click();
    await page.getByText('NEEDS ATTENTION (1)').waitFor();
    await page.getByText('1 pending · 1 in progress · 3 resolved', { exact: false }).waitFor();
  });
});
