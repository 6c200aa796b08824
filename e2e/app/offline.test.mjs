// The real program when its backend goes away and comes back, and what it keeps
// across launches: the window's place and size, and the view that was open.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from '../lib/real-app.mjs';
import { signIn, signOut, signedInAs, visibleText } from '../lib/app-flows.mjs';
import { createChatbotByApi } from '../lib/bot-flows.mjs';
import { apiToken } from '../lib/record-flows.mjs';
import { withRestartableSandbox } from '../lib/services.mjs';

const OWNER = 'owner@example.com';
// The heartbeat runs every 15 s and the backoff between probes grows to 30 s.
const NOTICED_WITHIN_MS = 40_000;
const BANNER = '.pv-connection';
const WINDOW = { x: 60, y: 40, width: 1000, height: 680 };

/** Opens the bot list through the product icon of the collapsed sidebar. */
const openBotList = (session) =>
  session.waitFor(
    `const icon = document.querySelector('button[aria-label="palvinor — view your statistics"]');
     if (icon) icon.click();
     return !!icon;`,
    { message: 'the product icon' },
  );

const botCardShown = (session, name, options) =>
  session.waitFor(
    `return !!document.querySelector('button[aria-label="Open ' + arguments[0] + '"]')`,
    { message: `the card of ${name}`, ...options },
    name,
  );

describe('offline awareness and the window that remembers', () => {
  // A data folder of this flow's own, so the window file and the remembered
  // view neither come from nor go to the other flows.
  const dataHome = mkdtempSync(join(tmpdir(), 'palvinor-offline-'));
  const env = { XDG_DATA_HOME: dataHome };
  const stateFile = join(dataHome, 'com.palvinor.desktop', 'window-state.json');
  let app;
  let sandbox;
  let finished;
  let release;

  before(async () => {
    // The whole describe runs inside one sandbox of its own, which the first test stops and restarts.
    await new Promise((ready, failed) => {
      finished = withRestartableSandbox(async (own) => {
        sandbox = own;
        ready();
        await new Promise((done) => (release = done));
      }).catch(failed);
    });
  });
  after(async () => {
    await app?.close();
    release?.();
    await finished;
    rmSync(dataHome, { recursive: true, force: true });
  });

  test('a banner says when the backend is gone, and the view refreshes by itself when it is back', async () => {
    app = await launchApp({ env });
    const { session } = app;
    await signIn(session, OWNER);
    await signedInAs(session, OWNER);
    await openBotList(session);
    await visibleText(session, 'Acme Support');
    await session.exec('window.__notReloaded = true; return true;');

    // Made while the window looks on, but it cannot see it: nothing refetches the list by itself.
    const name = `Back Online ${Date.now().toString(36)}`;
    await createChatbotByApi(await apiToken(OWNER), name);
    await sandbox.stop();

    const text = await session.waitFor(
      `const banner = document.querySelector(arguments[0]); return banner && banner.innerText;`,
      { timeout: NOTICED_WITHIN_MS, message: 'the connection banner' },
      BANNER,
    );
    assert.match(text, /^Can’t reach Palvinor — last connected \d{1,2}:\d{2}/);
    assert.match(text, /Retrying…/);
    assert.equal(
      await session.exec(`return document.querySelector(arguments[0]).getAttribute('aria-live')`, BANNER),
      'polite',
    );

    await sandbox.restart();
    await botCardShown(session, name, { timeout: NOTICED_WITHIN_MS });
    await session.waitFor(`return !document.querySelector(arguments[0])`, { message: 'the banner gone' }, BANNER);
    assert.equal(await session.exec('return window.__notReloaded === true'), true, 'the page was not reloaded');

    // Where the window is when the program quits is where the next launch opens it.
    await session.cmd('POST', '/window/rect', WINDOW);
    await app.close();
    app = undefined;
    assert.ok(existsSync(stateFile), 'the window state was written');
    assert.deepEqual(JSON.parse(readFileSync(stateFile, 'utf8')), { ...WINDOW, maximized: false });
  });

  test('the next launch opens the window where it was, signed in on the view that was open', async () => {
    app = await launchApp({ env });
    const { session } = app;
    const rect = await session.cmd('GET', '/window/rect');
    assert.deepEqual({ x: rect.x, y: rect.y, width: rect.width, height: rect.height }, WINDOW);
    await signedInAs(session, OWNER);
    await session.waitFor(`return !!document.querySelector('section.pv-view[aria-label="Manage Bots"]')`, {
      message: 'the bot list, open when the program quit',
    });
    await signOut(session);
  });
});
