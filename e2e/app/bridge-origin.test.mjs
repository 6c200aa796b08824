// The bridge answers only the app's own page: a frame of another origin inside
// it, or a script that bypasses the page's bridge object, gets a refusal and
// runs nothing; the guard keeps other hosts of the app scheme out of the window.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { APP_URL, launchApp } from '../lib/real-app.mjs';

const REFUSAL = "bridge: refused a message from outside the app's page";

// Settles a bridge call into a plain value WebDriver can hand back.
const SETTLE = `const settle = (p) => p.then((v) => ({ ok: v }), (e) => ({ err: e instanceof Error ? e.message : String(e) }));`;

describe('the bridge and its sender', () => {
  let app;
  let openedLog;
  before(async () => {
    openedLog = join(mkdtempSync(join(tmpdir(), 'palvinor-opened-')), 'urls');
    app = await launchApp({ env: { PALVINOR_TEST_OPENED_URLS: openedLog } });
  });
  after(async () => {
    await app?.close();
    if (openedLog) rmSync(dirname(openedLog), { recursive: true, force: true });
  });

  // opener.open is the witness: a command that ran leaves its address in the log.
  const opened = () => (existsSync(openedLog) ? readFileSync(openedLog, 'utf8') : '');

  test("the app's own page still opens an address through the bridge", async () => {
    const result = await app.session.exec(`${SETTLE}
      return settle(window.__PALVINOR__.post({ kind: 'shell', op: 'opener.open', args: { url: 'https://example.com/own-page' } }));`);
    assert.deepEqual(result, { ok: null });
    assert.match(opened(), /^https:\/\/example\.com\/own-page$/m);
  });

  test('a frame of another origin inside the app gets a refusal and runs nothing', async () => {
    const { session } = app;
    // A sandboxed frame has an opaque origin of its own. Nothing can be loaded
    // into it (the security policy and the guard refuse every frame address,
    // about:srcdoc included), so it stays on its first, empty document.
    await session.exec(`
      const frame = document.createElement('iframe');
      frame.id = 'foreign';
      frame.setAttribute('sandbox', 'allow-scripts');
      document.body.appendChild(frame);
      return true;`);
    const frame = await session.find('#foreign');
    await session.cmd('POST', '/frame', {
      id: { 'element-6066-11e4-a52e-4f735466cecf': frame },
    });
    try {
      const inside = await session.exec(`${SETTLE}
        const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.palvinor;
        return Promise.all([
          Promise.resolve(window.origin),
          Promise.resolve(typeof handler),
          Promise.resolve(typeof window.__PALVINOR__),
          handler ? settle(handler.postMessage({ kind: 'shell', op: 'opener.open', args: { url: 'https://example.com/from-frame' } })) : null,
          handler ? settle(handler.postMessage({ token: 'guess', message: { kind: 'invoke', cmd: 'get_session', args: {} } })) : null,
        ]);`);
      const [origin, handlerType, bridgeObject, bareMessage, guessedToken] = inside;
      assert.equal(origin, 'null');
      assert.equal(handlerType, 'object', 'the frame reaches the message handler');
      assert.equal(bridgeObject, 'undefined', 'the page script is not injected into subframes');
      assert.deepEqual(bareMessage, { err: REFUSAL });
      assert.deepEqual(guessedToken, { err: REFUSAL });
    } finally {
      await session.cmd('POST', '/frame/parent', {});
    }
    assert.doesNotMatch(opened(), /from-frame/);
    assert.match(app.output(), /\[SECURITY\] Refused bridge message: /);
  });

  test("a script that skips the page's bridge object is refused as well", async () => {
    // The handler is visible to every frame; without the page script's token
    // even the top frame's own scripts get nothing done.
    const result = await app.session.exec(`${SETTLE}
      return settle(window.webkit.messageHandlers.palvinor.postMessage({ kind: 'shell', op: 'opener.open', args: { url: 'https://example.com/bare' } }));`);
    assert.deepEqual(result, { err: REFUSAL });
    assert.doesNotMatch(opened(), /bare/);
  });

  test('the window does not leave for another host of the app scheme', async () => {
    const { session } = app;
    await session.exec(`location.href = 'app://elsewhere/index.html'; return true;`);
    await new Promise((resolve) => setTimeout(resolve, 1000));
    assert.equal(await session.url(), APP_URL);
    assert.match(app.output(), /\[SECURITY\] Blocked webview navigation to: app:\/\/elsewhere\/index\.html/);
    // And the page there still answers.
    const result = await session.exec(`${SETTLE}
      return settle(window.__PALVINOR__.post({ kind: 'shell', op: 'window.isFocused' }));`);
    assert.equal(typeof result.ok, 'boolean');
  });
});
