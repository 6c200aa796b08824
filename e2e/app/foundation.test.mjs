// The real program: the embedded UI under its security policy, the bridge, the
// navigation guard and the stored theme.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { APP_URL, launchApp } from '../lib/real-app.mjs';

describe('the real app', () => {
  let app;
  before(async () => {
    app = await launchApp();
  });
  after(async () => {
    await app?.close();
  });

  test('serves the embedded UI with its stylesheet applied', async () => {
    const { session } = app;
    assert.equal(await session.title(), 'Palvinor');
    // Signed out, the window shows the sign-in screen, laid out by our stylesheet.
    await session.waitFor(`return !!document.querySelector('.pv-signin')`);
    const layout = await session.exec(`
      const screen = document.querySelector('.pv-signin');
      return { display: getComputedStyle(screen).display, background: getComputedStyle(screen).backgroundColor };
    `);
    assert.equal(layout.display, 'flex');
    assert.notEqual(layout.background, 'rgba(0, 0, 0, 0)');
    const logoLoaded = await session.waitFor(
      `const img = document.querySelector('img[alt="palvinor"]'); return img && img.complete && img.naturalWidth > 0;`,
    );
    assert.ok(logoLoaded);
    assert.equal(await session.exec(`return fetch('/no/such/file').then((r) => r.status)`), 404);
  });

  test('enforces the content security policy', async () => {
    const violation = await app.session.exec(`
      return new Promise((resolve) => {
        document.addEventListener('securitypolicyviolation', (e) => resolve(e.effectiveDirective), { once: true });
        const img = new Image();
        img.src = 'https://blocked.invalid/pixel.png';
        setTimeout(() => resolve('no violation'), 3000);
      });
    `);
    assert.equal(violation, 'img-src');
  });

  test('the bridge routes commands and refuses unknown or malformed ones', async () => {
    const results = await app.session.exec(`
      const bridge = window.__PALVINOR__;
      const settle = (p) => p.then((v) => ({ ok: v }), (e) => ({ err: e instanceof Error ? e.message : String(e) }));
      return Promise.all([
        settle(bridge.post({ kind: 'invoke', cmd: 'no_such_command', args: {} })),
        settle(bridge.post('not an object')),
        settle(bridge.post({ kind: 'invoke', cmd: 'x', args: [1] })),
        settle(bridge.post({ kind: 'shell', op: 'window.isFocused' })),
      ]);
    `);
    assert.deepEqual(results[0], { err: 'command no_such_command not found' });
    assert.match(results[1].err, /malformed bridge message/);
    assert.match(results[2].err, /args must be an object/);
    assert.equal(typeof results[3].ok, 'boolean');
  });

  test('the navigation guard keeps the window on the app and logs the refusal', async () => {
    const { session } = app;
    await session.exec(`location.href = 'https://example.com/elsewhere'; return true;`);
    await new Promise((resolve) => setTimeout(resolve, 1000));
    assert.equal(await session.url(), APP_URL);
    assert.match(app.output(), /\[SECURITY\] Blocked webview navigation to: https:\/\/example\.com\/elsewhere/);
  });

  test('the stored theme is applied on the next start of the page', async () => {
    const { session } = app;
    for (const theme of ['dark', 'light']) {
      await session.exec(`localStorage.setItem('palvinor-theme', '${theme}'); return true;`);
      await session.navigate(APP_URL);
      await session.waitFor('return !!document.querySelector("#root > *")');
      assert.equal(await session.exec(`return document.documentElement.dataset.theme`), theme);
    }
  });
});
