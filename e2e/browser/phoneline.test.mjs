// The phone line in the browser against the sandbox: a line of the flow's own bot (bought
// through the API and the payment page) gets its settings changed, a voice auditioned, a
// number bought and released and the line cancelled; the demo lines and the tier cards
// pass axe in both themes.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { signIn, signedInAs } from '../lib/browser.mjs';
import { checkBothThemes, makeCurrent, ownBotFixture } from '../lib/bot-flows.mjs';
import { payOnCheckoutPage } from '../lib/payment-flows.mjs';
import { screenshots } from '../lib/screenshots.mjs';
import { SANDBOX_URL } from '../lib/services.mjs';

const BOT = `Phone Line Flow ${Date.now().toString(36)}`;

/** Buys `chatbotId` a line on the sandbox's payment page, as a browser would. */
async function buyLine(token, chatbotId) {
  const started = await fetch(`${SANDBOX_URL}/voice-line/checkout`, {
    method: 'POST',
    headers: { 'content-type': 'application/json', authorization: `Bearer ${token}` },
    body: JSON.stringify({
      tier: 'starter',
      chatbotId,
      successUrl: 'http://127.0.0.1:9/return?status=success',
      cancelUrl: 'http://127.0.0.1:9/return?status=canceled',
    }),
  });
  assert.equal(started.status, 201);
  const { checkoutUrl } = (await started.json()).data;
  await payOnCheckoutPage(checkoutUrl);
}

async function openPhoneLine(page, bot) {
  await makeCurrent(page, bot);
  await page.getByRole('button', { name: 'Phone line', exact: true }).click();
  await page.getByRole('heading', { name: 'Phone line' }).waitFor();
}

describe('the phone line in the browser', () => {
  const own = ownBotFixture(BOT, { setUp: ({ token, botId }) => buyLine(token, botId) });

  test('changes settings, auditions a voice, buys and releases a number and cancels the line', async () => {
    const page = await own.browser.page();
    await signIn(page, 'owner@example.com');
    await signedInAs(page, 'owner@example.com');
    await openPhoneLine(page, BOT);
    const status = page.getByRole('status');
    await page.getByText('Minutes used').waitFor();
    assert.equal(await page.locator('.pv-pl-tile').nth(1).locator('dd').innerText(), '0 / 200');

    const patched = page.waitForRequest((request) => request.method() === 'PATCH');
    await page.getByRole('switch', { name: 'Allow overage' }).click({ force: true });
    assert.deepEqual((await patched).postDataJSON(), { allowOverage: true });
    await page.getByRole('combobox', { name: 'Voice' }).selectOption('ash');
    await page.waitForFunction(() => document.querySelector('.pv-pl-voice')?.value === 'ash');

    const sample = page.waitForResponse((answer) => answer.url().includes('/voice-line/voice-preview?voice=ash'));
    await page.getByRole('button', { name: 'Preview selected voice' }).click();
    const answer = await sample;
    assert.equal(answer.status(), 200);
    assert.equal(answer.headers()['content-type'], 'audio/wav');

    await page.getByRole('button', { name: '＋ Buy a number' }).click();
    const buy = page.getByRole('dialog', { name: 'Buy a phone number' });
    await buy.getByRole('textbox', { name: 'Area code (US, optional)' }).fill('4x15');
    assert.equal(await buy.getByRole('textbox', { name: 'Area code (US, optional)' }).inputValue(), '415');
    await buy.getByRole('button', { name: 'Search' }).click();
    const first = buy.getByRole('button', { name: /^Buy \+1415/ }).first();
    const number = (await first.getAttribute('aria-label')).replace('Buy ', '');
    await first.click();
    await status.getByText('Number purchased ✓').waitFor();
    const numbers = page.getByRole('region', { name: 'Phone numbers' });
    await numbers.getByText(number).waitFor();

    await numbers.getByRole('button', { name: `Release ${number}` }).click();
    const release = page.getByRole('dialog', { name: 'Release number?' });
    await release.getByText('will stop answering immediately and cannot be recovered.').waitFor();
    await release.getByRole('button', { name: 'Release' }).click();
    await status.getByText('Number released').waitFor();
    await release.waitFor({ state: 'detached' });
    await numbers.getByText('No numbers yet — buy one to go live.').waitFor();

    await page.getByRole('button', { name: 'Cancel voice line' }).click();
    await status.getByText(/^Voice line cancels at period end \(.+\)\.$/).waitFor();
    assert.equal(await page.getByRole('button', { name: 'Cancellation scheduled' }).isDisabled(), true);
    await page.locator('.pv-pl-tile').getByText('Cancels at period end').waitFor();
    await screenshots(page, 'phoneline-cancelled');
    await page.close();
  });

  test('the demo line, its buy dialog and the tier cards read well in both themes', async () => {
    const page = await own.browser.page();
    await signIn(page, 'owner@example.com');
    await signedInAs(page, 'owner@example.com');
    await openPhoneLine(page, 'Acme Support');
    await page.getByRole('region', { name: 'Phone numbers' }).getByText('+14155550101').waitFor();
    await checkBothThemes(page, 'section.pv-view', 'phoneline-line');
    await checkBothThemes(page, '[role="dialog"]', 'phoneline-buy', {
      open: async () => {
        await page.getByRole('button', { name: '＋ Buy a number' }).click();
        const dialog = page.getByRole('dialog', { name: 'Buy a phone number' });
        await dialog.getByRole('button', { name: 'Search' }).click();
        await dialog.getByRole('button', { name: /^Buy / }).first().waitFor();
      },
      close: async () => {
        await page.keyboard.press('Escape');
        await page.getByRole('dialog').waitFor({ state: 'detached' });
      },
    });

    await openPhoneLine(page, 'Nimbus Sales');
    await page.getByRole('button', { name: 'Get started with Growth' }).waitFor();
    await checkBothThemes(page, 'section.pv-view', 'phoneline-tiers');
    await page.close();
  });
});
