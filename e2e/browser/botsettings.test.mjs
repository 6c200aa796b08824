// Bot settings in the browser against the sandbox: basics saved, a branded domain connected
// on the second try, and the danger zone deleting the bot so that another becomes current.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { signIn, signedInAs } from '../lib/browser.mjs';
import { checkBothThemes, makeCurrent, ownBotFixture } from '../lib/bot-flows.mjs';

const BOT = 'Settings Flow Bot';
const RENAMED = 'Settings Flow Renamed';

describe('bot settings in the browser', () => {
  const own = ownBotFixture(BOT, { names: [RENAMED] });

  test('saves basics, connects a domain on the second try and deletes the bot by its typed name', async () => {
    const page = await own.browser.page();
    await signIn(page, 'owner@example.com');
    await signedInAs(page, 'owner@example.com');
    await makeCurrent(page, BOT);
    await page.getByRole('button', { name: 'Bot settings', exact: true }).click();
    const name = page.getByRole('textbox', { name: 'Agent name' });
    await page.waitForFunction((wanted) => document.querySelector('.pv-bs-panel input')?.value === wanted, BOT);

    await name.fill(`  ${RENAMED} `);
    await page.getByRole('radio', { name: 'Paused' }).click();
    await page.getByRole('button', { name: 'Save basics' }).click();
    await page.getByText('SAVED', { exact: true }).waitFor();
    assert.equal(await name.inputValue(), RENAMED);
    assert.equal(await page.getByRole('radio', { name: 'Paused' }).getAttribute('aria-checked'), 'true');

    await page.getByRole('button', { name: /^Domain/ }).click();
    const domain = `chat-${Date.now()}.flow.example`;
    await page.getByRole('textbox', { name: 'Branded domain' }).fill(domain);
    await page.getByRole('button', { name: 'Verify & connect' }).click();
    await page
      .getByText(
        `Domain registered. Point a CNAME record for ${domain} at edge.palvinor.com, then click Verify & connect again.`,
      )
      .waitFor();
    await checkBothThemes(page, '.pv-bs-page', 'botsettings-domain');
    await page.getByRole('button', { name: 'Verify & connect' }).click();
    await page.getByText('SAVED', { exact: true }).waitFor();
    assert.equal(await page.getByRole('textbox', { name: 'Branded domain' }).inputValue(), domain);

    await page.getByRole('button', { name: /^Danger zone/ }).click();
    const dialog = page.getByRole('dialog', { name: `Delete ${RENAMED}?` });
    const typed = dialog.getByRole('textbox', { name: 'Type the agent name to confirm' });
    const confirm = dialog.getByRole('button', { name: 'Permanently delete' });
    const openDialog = async () => {
      await page.getByRole('button', { name: 'Delete agent…' }).click();
      await typed.fill(RENAMED.toLowerCase());
      assert.equal(await confirm.isDisabled(), true);
    };
    await checkBothThemes(page, '[role="dialog"]', 'botsettings-delete', {
      open: openDialog,
      close: async () => {
        await page.keyboard.press('Escape');
        await dialog.waitFor({ state: 'hidden' });
      },
    });
    await openDialog();
    await dialog.getByRole('textbox', { name: 'Type the agent name to confirm' }).fill(RENAMED);
    await confirm.click();
    await dialog.waitFor({ state: 'hidden' });

    // The first remaining bot becomes current.
    await page.getByRole('button', { name: /^Basics/ }).click();
    await page.waitForFunction(() => document.querySelector('.pv-bs-panel input')?.value === 'Acme Support');
    await page.getByRole('button', { name: 'palvinor — view your statistics' }).click();
    await page.getByRole('heading', { name: 'Manage Bots' }).waitFor();
    assert.equal(await page.getByRole('button', { name: `Open ${RENAMED}`, exact: true }).count(), 0);
    own.botId = undefined;
  });
});
