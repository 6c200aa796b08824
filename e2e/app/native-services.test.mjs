// The real program's native services: Google sign-in through the sandbox's
// consent page, opening an address in the default browser, and a conversation
// link handed over by a second launch.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { appBinary, launchApp, secondLaunch } from '../lib/real-app.mjs';
import { waitUntil } from '../lib/app-flows.mjs';

function sandboxBinary() {
  // build/src/palvinor beside build/sandbox/palvinor-sandbox
  return resolve(dirname(appBinary()), '..', 'sandbox', 'palvinor-sandbox');
}

/** Starts the sandbox on a free port; resolves its base URL and a stop function. */
function startSandbox() {
  return new Promise((resolvePromise, reject) => {
    const child = spawn(sandboxBinary(), ['--port', '0', '--quiet'], {
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let output = '';
    const timer = setTimeout(() => reject(new Error(`the sandbox did not start:\n${output}`)), 15000);
    child.stdout.on('data', (chunk) => {
      output += chunk;
      const match = /http:\/\/127\.0\.0\.1:\d+/.exec(output);
      if (match) {
        clearTimeout(timer);
        resolvePromise({ base: match[0], stop: () => child.kill() });
      }
    });
    child.stderr.on('data', (chunk) => (output += chunk));
    child.on('error', reject);
  });
}

describe('Google sign-in through the consent page', () => {
  let app;
  let sandbox;
  let openedLog;
  before(async () => {
    sandbox = await startSandbox();
    openedLog = join(mkdtempSync(join(tmpdir(), 'palvinor-opened-')), 'urls');
    app = await launchApp({
      env: {
        PALVINOR_TEST_API_BASE: sandbox.base,
        PALVINOR_TEST_OPENED_URLS: openedLog,
      },
    });
  });
  after(async () => {
    await app?.close();
    sandbox?.stop();
    if (openedLog) rmSync(dirname(openedLog), { recursive: true, force: true });
  });

  test('Allow on the consent page signs the app in as the chosen account', async () => {
    const { session } = app;
    await session.exec(`
      window.__googleLogin = window.__PALVINOR__.post({ kind: 'invoke', cmd: 'google_login', args: {} })
        .then((token) => ({ token }), (error) => ({ error: error.message }));
      return true;`);

    // The app asked the system to open Google's page; the test is the browser.
    const opened = await waitUntil(() => existsSync(openedLog) && readFileSync(openedLog, 'utf8').trim(), {
      message: 'the authorisation URL',
    });
    const url = new URL(opened.split('\n')[0]);
    assert.deepEqual(
      [...url.searchParams.keys()],
      [
        'client_id',
        'redirect_uri',
        'response_type',
        'scope',
        'code_challenge',
        'code_challenge_method',
        'state',
        'prompt',
      ],
    );
    const consentPage = await fetch(`${sandbox.base}${url.pathname}${url.search}`);
    assert.equal(consentPage.status, 200);
    const html = await consentPage.text();
    assert.match(html, />Allow<\/button>/);
    const form = new URLSearchParams();
    for (const [, name, value] of html.matchAll(/<input type=hidden name=(\w+) value="([^"]*)">/g)) {
      form.append(name, value.replaceAll('&amp;', '&'));
    }
    form.append('email', 'admin@example.com');
    form.append('decision', 'allow');
    const decided = await fetch(`${sandbox.base}/oauth/decision`, {
      method: 'POST',
      body: form,
      redirect: 'manual',
    });
    assert.equal(decided.status, 302);
    const back = await fetch(decided.headers.get('location'));
    assert.match(await back.text(), /<h2>Signed in<\/h2>/);

    const result = await session.exec(`return window.__googleLogin`);
    assert.ok(result.token, JSON.stringify(result));
    const me = await fetch(`${sandbox.base}/auth/me`, {
      headers: { Authorization: `Bearer ${result.token}` },
    });
    assert.equal((await me.json()).data.user.email, 'admin@example.com');
    assert.equal(
      await session.exec(`return window.__PALVINOR__.post({ kind: 'invoke', cmd: 'has_session', args: {} })`),
      true,
    );
  });
});

describe('a page asking the system to open an address', () => {
  let app;
  let home;
  before(async () => {
    // A default browser of its own that writes down how it was started.
    home = mkdtempSync(join(tmpdir(), 'palvinor-browser-'));
    const browser = join(home, 'browser.sh');
    writeFileSync(
      browser,
      `#!/bin/sh\nenv > "${home}/env.tmp"\necho "$1" > "${home}/url"\nmv "${home}/env.tmp" "${home}/env"\n`,
    );
    chmodSync(browser, 0o755);
    mkdirSync(join(home, 'data', 'applications'), { recursive: true });
    mkdirSync(join(home, 'config'));
    writeFileSync(
      join(home, 'data', 'applications', 'test-browser.desktop'),
      `[Desktop Entry]\nType=Application\nName=Test browser\nExec=${browser} %u\nMimeType=x-scheme-handler/https;\n`,
    );
    writeFileSync(
      join(home, 'config', 'mimeapps.list'),
      '[Default Applications]\nx-scheme-handler/https=test-browser.desktop\n',
    );
    const env = {
      XDG_DATA_HOME: join(home, 'data'),
      XDG_CONFIG_HOME: join(home, 'config'),
    };
    delete process.env.JSC_useDFGJIT;
    app = await launchApp({ env });
  });
  after(async () => {
    await app?.close();
    // The app's data folder is in there, and its web processes may still be
    // writing for a moment after the session ends.
    rmSync(home, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  });

  test('starts the default browser without the settings the app makes for its own web process', async () => {
    const result = await app.session.exec(
      `return window.__PALVINOR__.post({ kind: 'shell', op: 'opener.open', args: { url: 'https://example.com/terms' } })
        .then(() => 'opened', (error) => error.message);`,
    );
    assert.equal(result, 'opened');
    await waitUntil(() => existsSync(join(home, 'env')), {
      message: 'the browser to start',
    });
    assert.equal(readFileSync(join(home, 'url'), 'utf8').trim(), 'https://example.com/terms');
    assert.doesNotMatch(readFileSync(join(home, 'env'), 'utf8'), /^JSC_/m);
  });
});

describe('a conversation link given to a second launch', () => {
  let app;
  before(async () => {
    app = await launchApp({ env: { PALVINOR_TEST_SINGLE_INSTANCE: '1' } });
  });
  after(async () => {
    await app?.close();
  });

  test('reaches the page as the event, and a refused link is only logged', async () => {
    const { session } = app;
    await session.exec(`
      window.__links = [];
      window.__PALVINOR__.on('deep-link:conversation', (id) => window.__links.push(id));
      return window.__PALVINOR__.post({ kind: 'shell', op: 'deeplinks.listening', args: {} }).then(() => true);`);

    assert.equal(await secondLaunch('palvinor://conversation/ABCDEF0123456789abcdef01/messages?x=1'), 0);
    await session.waitFor('return window.__links.length === 1');
    assert.deepEqual(await session.exec('return window.__links'), ['ABCDEF0123456789abcdef01']);

    assert.equal(await secondLaunch('palvinor://conversations/ABCDEF0123456789abcdef01'), 0);
    await waitUntil(() => /\[SECURITY\] Rejected deep link: palvinor:\/\/conversations\//.test(app.output()), {
      message: 'the rejection log line',
    });
    assert.deepEqual(await session.exec('return window.__links'), ['ABCDEF0123456789abcdef01']);
  });
});

describe('a conversation link that starts the program', () => {
  let app;
  before(async () => {
    app = await launchApp({
      args: ['palvinor://conversation/0123456789abcdef01234567'],
    });
  });
  after(async () => {
    await app?.close();
  });

  test('is held until the page listens, then delivered once', async () => {
    const { session } = app;
    // The page has loaded and could have missed an early event; the host held it.
    const links = await session.exec(`
      const links = [];
      window.__PALVINOR__.on('deep-link:conversation', (id) => links.push(id));
      return window.__PALVINOR__.post({ kind: 'shell', op: 'deeplinks.listening', args: {} })
        .then(() => new Promise((r) => setTimeout(r, 300)))
        .then(() => window.__PALVINOR__.post({ kind: 'shell', op: 'deeplinks.listening', args: {} }))
        .then(() => new Promise((r) => setTimeout(() => r(links), 300)));`);
    assert.deepEqual(links, ['0123456789abcdef01234567']);
  });
});

describe('the billing return listener in the real app', () => {
  let app;
  before(async () => {
    app = await launchApp();
  });
  after(async () => {
    await app?.close();
  });

  test('the browser’s return reaches the page as "billing:return" and the port closes', async () => {
    const { session } = app;
    const port = await session.exec(`
      window.__returns = [];
      window.__PALVINOR__.on('billing:return', (status) => window.__returns.push(status));
      return window.__PALVINOR__.post({ kind: 'invoke', cmd: 'start_billing_return_listener', args: {} });`);
    assert.equal(typeof port, 'number');

    const icon = await fetch(`http://127.0.0.1:${port}/favicon.ico`);
    assert.equal(icon.status, 404);
    const page = await fetch(`http://127.0.0.1:${port}/return?status=success`);
    assert.equal(page.status, 200);
    assert.match(await page.text(), /<h2>Payment complete<\/h2>/);
    await session.waitFor('return window.__returns.length === 1');
    assert.deepEqual(await session.exec('return window.__returns'), ['success']);
    await waitUntil(
      () =>
        fetch(`http://127.0.0.1:${port}/return?status=success`).then(
          () => false,
          () => true,
        ),
      { message: 'the listener to close' },
    );
  });
});
