// Accessibility of the whole window, against the sandbox: each demo user type opens every view
// the frame offers them and axe judges each in both themes (its default rules, colour contrast
// among them), with a few main dialogs opened on the way; then keyboard-only walks through
// views and dialogs keep a readable focus ring and give focus back where it came from.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser, signIn, signedInAs } from '../lib/browser.mjs';
import { dialogSettled } from '../lib/frame.mjs';
import {
  findingsIn,
  focusRing,
  pastLastControl,
  switchTheme,
  viewSettled,
  visitOfferedViews,
} from '../lib/a11y-flows.mjs';

const USERS = ['owner@example.com', 'superadmin@example.com', 'admin@example.com', 'member@example.com'];

// The first dialog of a view, opened where the user may open it: view label, opener, dialog name.
const DIALOGS = [
  { view: 'Manage Bots', opener: '+ Create Chatbot', dialog: 'Create Chatbot' },
  { view: 'Conversation', opener: '+ New chatbot', dialog: 'Create a chatbot' },
  { view: 'Chat logs', opener: /Notification recipients/, dialog: 'Notification recipients' },
  { view: 'Handoff', opener: /Recipients/, dialog: 'Notification recipients' },
  { view: 'Tune bot', opener: /Add prompt/, dialog: 'Add prompt' },
  { view: 'Team', opener: '+ Invite admin', dialog: 'Invite administrator' },
  { view: 'Team', opener: '+ Invite staff', dialog: 'Invite staff' },
];

// What a view shows only after a click, where the click is cheap: a stored conversation with
// its answers, citations and the sources panel.
const VIEW_STEPS = {
  Conversation: async (page) => {
    const first = page.locator('.pv-inbox .pv-row-main').first();
    if ((await first.count()) === 0) return;
    await first.click();
    await page.locator('.pv-msg-bot').first().waitFor();
  },
};

// A focus ring is non-text contrast: at least 3:1 against the surface around the control.
const RING_CONTRAST = 3;
const TAB_STOPS = 30;

function report(findings) {
  return `Serious accessibility findings (view · theme · user · rule: target):\n${findings.join('\n')}`;
}

async function signedInPage(browser, email) {
  const page = await browser.page();
  await signIn(page, email);
  await signedInAs(page, email);
  return page;
}

/** The opener as the view shows it, or null when this user is not offered it. */
async function openerIn(page, { opener }) {
  const button = page
    .locator('section.pv-view')
    .getByRole('button', { name: opener, exact: typeof opener === 'string' });
  if ((await button.count()) === 0 || !(await button.first().isEnabled())) return null;
  return button.first();
}

/** Opens the dialog from the keyboard, settled; answers it. */
async function openByKeyboard(page, opener, name) {
  await opener.focus();
  await page.keyboard.press('Enter');
  const dialog = page.getByRole('dialog', { name });
  await dialog.waitFor();
  await dialogSettled(page);
  return dialog;
}

/** Escape closes the dialog and focus is back on the control that opened it. */
async function closesBackTo(page, dialog, opener, where) {
  await page.keyboard.press('Escape');
  await dialog.waitFor({ state: 'hidden' });
  // Focus comes back once the dialog has faded out.
  const back = await page
    .waitForFunction((element) => element === document.activeElement, await opener.elementHandle(), { timeout: 2000 })
    .then(
      () => true,
      () => false,
    );
  assert.equal(back, true, `${where}: focus returns to the opener`);
}

describe('accessibility of every view in the browser', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
  });

  for (const user of USERS) {
    test(`every view ${user} is offered passes axe in both themes`, async () => {
      const page = await signedInPage(browser, user);
      const findings = new Set();
      const note = (lines) => lines.forEach((line) => findings.add(line));
      // Alternating the order saves a switch per view.
      let themes = ['light', 'dark'];
      const dialogs = [];
      const visited = await visitOfferedViews(page, async (view) => {
        await VIEW_STEPS[view]?.(page);
        for (const theme of themes) {
          await switchTheme(page, theme);
          note(await findingsIn(page, `${view} · ${theme} · ${user}`));
        }
        for (const entry of DIALOGS.filter((candidate) => candidate.view === view)) {
          const opener = await openerIn(page, entry);
          if (!opener) continue;
          const dialog = await openByKeyboard(page, opener, entry.dialog);
          dialogs.push(entry.dialog);
          for (const theme of [...themes].reverse()) {
            await switchTheme(page, theme);
            note(await findingsIn(page, `${view} › ${entry.dialog} · ${theme} · ${user}`, '[role=dialog]'));
          }
          await closesBackTo(page, dialog, opener, `${view} › ${entry.dialog}`);
        }
        themes = [...themes].reverse();
      });
      assert.ok(visited.includes('Conversation') && visited.includes('Account'), visited.join(', '));
      if (user === 'owner@example.com') assert.ok(dialogs.length >= 6, `dialogs opened: ${dialogs.join(', ')}`);
      assert.equal(findings.size, 0, report([...findings]));
      await page.close();
    });
  }

  test('keyboard alone: focus stays visible through views and dialogs, and a dialog keeps it inside', async () => {
    const page = await signedInPage(browser, 'owner@example.com');
    const lost = [];
    for (const theme of ['light', 'dark']) {
      await switchTheme(page, theme);
      for (const view of ['Conversation', 'Knowledge', 'Chat logs', 'Team']) {
        await page.locator(`nav[aria-label="Main"] button[aria-label="${view}"]`).click();
        await viewSettled(page, view);
        // Tabbing starts from the current sidebar entry, as after choosing it from the keyboard.
        await page.locator('nav[aria-label="Main"] [aria-current="page"]').focus();
        let before = 'the current sidebar entry';
        for (let stop = 0; stop < TAB_STOPS; stop += 1) {
          await page.keyboard.press('Tab');
          const ring = await focusRing(page);
          // Past the window's last control focus leaves the page; the next Tab must start over.
          if (!ring && (await pastLastControl(page))) break;
          if (!ring) lost.push(`${view} · ${theme} · focus fell to the page after ${before}`);
          else if (ring.contrast < RING_CONTRAST) {
            lost.push(`${view} · ${theme} · ring contrast ${ring.contrast.toFixed(2)} on ${ring.name}`);
          }
          before = ring?.name ?? 'the page';
        }
      }
    }

    await page.locator('nav[aria-label="Main"] button[aria-label="Team"]').click();
    await viewSettled(page, 'Team');
    const opener = await openerIn(page, { opener: '+ Invite admin' });
    const dialog = await openByKeyboard(page, opener, 'Invite administrator');
    for (let stop = 0; stop < TAB_STOPS; stop += 1) {
      await page.keyboard.press(stop % 3 === 2 ? 'Shift+Tab' : 'Tab');
      const inside = await dialog.evaluate((element) => element.contains(document.activeElement));
      if (!inside) lost.push(`Team › Invite administrator · focus escaped the dialog after ${stop + 1} presses`);
      const ring = await focusRing(page);
      if (!ring || ring.contrast < RING_CONTRAST) {
        lost.push(`Team › Invite administrator · no readable ring on ${ring?.name ?? 'the page'}`);
      }
    }
    await closesBackTo(page, dialog, opener, 'Team › Invite administrator');

    // A dialog opened from a row's menu gives focus back to the menu's button, not to the page.
    await page.locator('nav[aria-label="Main"] button[aria-label="Leads"]').click();
    await viewSettled(page, 'Leads');
    const rowMenu = page.getByRole('button', { name: 'Lead actions' }).first();
    await rowMenu.focus();
    await page.keyboard.press('Enter');
    const item = page.getByRole('menuitem', { name: 'View lead details' });
    await item.waitFor();
    await page.keyboard.press('ArrowDown');
    assert.equal(
      await item.evaluate((element) => element === document.activeElement),
      true,
      'arrow keys reach the menu',
    );
    await page.keyboard.press('Enter');
    const details = page.getByRole('dialog', { name: 'Lead details' });
    await details.waitFor();
    await dialogSettled(page);
    await closesBackTo(page, details, rowMenu, 'Leads › Lead details');
    assert.deepEqual([...new Set(lost)], []);
    await page.close();
  });
});
