// The three programs measured side by side: the app, the floor (a bare
// WebKitGTK window on a custom scheme) and a Chromium-class shell (Debian's
// Chromium in app mode on the same built UI). Each start gets a fresh profile;
// `start()` answers when the wanted screen has painted and leaves it running.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { epochNow, killTree } from './procs.mjs';

export const MARKS = {
  signIn: 'palvinor:signin-painted',
  signInReady: 'palvinor:signin-ready',
  frame: 'palvinor:frame-painted',
};
// Marks the UI sets along a stored session's start (ui/core/perf/startMarks.ts).
export const START_STEPS = {
  sessionCheck: 'palvinor:session-check',
  token: 'palvinor:session-token',
  user: 'palvinor:session-user',
};
const PROBE_TIMEOUT_MS = 60000;

function waitForLine(child, pattern, what) {
  return new Promise((resolve, reject) => {
    let output = '';
    const timer = setTimeout(() => reject(new Error(`${what}: timed out\n${output}`)), PROBE_TIMEOUT_MS);
    const onData = (chunk) => {
      output += chunk;
      const match = output.match(pattern);
      if (match) {
        clearTimeout(timer);
        child.stderr.off('data', onData);
        resolve(match);
      }
    };
    child.stderr.on('data', onData);
    child.once('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`${what} exited (${code})\n${output}`));
    });
  });
}

function freshHome() {
  const home = mkdtempSync(join(tmpdir(), 'palvinor-bench-'));
  return {
    home,
    env: {
      HOME: home,
      XDG_DATA_HOME: join(home, 'data'),
      XDG_CACHE_HOME: join(home, 'cache'),
      XDG_CONFIG_HOME: join(home, 'config'),
    },
    remove: () => rmSync(home, { recursive: true, force: true }),
  };
}

/** A WebKitGTK program that prints "first-paint-epoch-ms N" (the app's test build or the floor). */
async function startWebKit(binary, args, env) {
  const profile = freshHome();
  const started = epochNow();
  const child = spawn(binary, args, {
    env: { ...process.env, ...env, ...profile.env },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  child.stderr.setEncoding('utf8');
  try {
    const [, paint, origin, then] = await waitForLine(
      child,
      /first-paint-epoch-ms (-?[\d.]+) navigation-start-epoch-ms (-?[\d.]+)((?: then-epoch-ms -?[\d.]+)*)\n/,
      binary,
    );
    if (Number(paint) < 0) throw new Error(`${binary}: the page reported no paint`);
    const later = [...then.matchAll(/then-epoch-ms (-?[\d.]+)/g)].map((m) => Number(m[1]) - started);
    return {
      startupMs: Number(paint) - started,
      navigationMs: Number(origin) - started,
      laterMs: later,
      child,
      stop: async () => (await killTree(child), profile.remove()),
    };
  } catch (error) {
    await killTree(child);
    profile.remove();
    throw error;
  }
}

/** `marks`: one mark, or several; startupMs is the first, laterMs the rest. */
export const startApp = (binary, marks) =>
  startWebKit(binary, [], { PALVINOR_BENCH_FIRST_PAINT: [marks].flat().join(',') });
export const startFloor = (binary, { sandbox = false } = {}) =>
  startWebKit(binary, ['--no-compositing', ...(sandbox ? ['--sandbox'] : [])], {});

const uiRequire = (repo) => createRequire(join(repo, 'ui', 'package.json'));

// The probe the app's test build runs (src/lib/bench_probe.hpp), read from its
// source and evaluated in Chromium's page over the DevTools protocol, so both
// shells are timed alike: [navigationStart, time of each mark], or a -1 paint.
function paintProbe(repo, marks) {
  const header = readFileSync(join(repo, 'src', 'lib', 'bench_probe.hpp'), 'utf8');
  const body = header.match(/R"JS\(([\s\S]*?)\)JS"/)?.[1];
  if (!body) throw new Error('bench_probe.hpp: no probe found');
  return `(async (mark) => {${body}})(${JSON.stringify([marks].flat().join(','))})`;
}

/**
 * Chromium in app mode on `url`. `afterPaint(page)` may drive the page (sign in)
 * before the caller measures memory.
 */
export async function startChromium({ repo, url, marks, chromium = '/usr/bin/chromium' }) {
  const { chromium: driver } = uiRequire(repo)('playwright-core');
  const profile = freshHome();
  const started = epochNow();
  const child = spawn(
    chromium,
    [
      `--app=${url}`,
      `--user-data-dir=${join(profile.home, 'chromium')}`,
      '--remote-debugging-port=0',
      '--no-sandbox',
      '--no-first-run',
      '--no-default-browser-check',
      '--disable-background-networking',
      '--disable-sync',
      '--password-store=basic',
      '--window-size=1200,800',
    ],
    { env: { ...process.env, ...profile.env }, stdio: ['ignore', 'ignore', 'pipe'] },
  );
  child.stderr.setEncoding('utf8');
  let browser;
  try {
    const [, endpoint] = await waitForLine(child, /DevTools listening on (ws:\/\/\S+)/, 'chromium');
    browser = await driver.connectOverCDP(endpoint);
    let page;
    for (let i = 0; i < 200 && !page; i++) {
      page = browser
        .contexts()
        .flatMap((c) => c.pages())
        .find((p) => p.url().startsWith(url));
      if (!page) await new Promise((r) => setTimeout(r, 50));
    }
    if (!page) throw new Error('chromium: the app page did not open');
    const [origin, paint, ...later] = await page.evaluate(paintProbe(repo, marks));
    if (paint < 0) throw new Error(`chromium: no ${marks}`);
    return {
      startupMs: paint - started,
      navigationMs: origin - started,
      laterMs: later.map((time) => time - started),
      child,
      page,
      stop: async () => {
        await browser.close().catch(() => {});
        await killTree(child);
        profile.remove();
      },
    };
  } catch (error) {
    await browser?.close().catch(() => {});
    await killTree(child);
    profile.remove();
    throw error;
  }
}
