// Starts the real `palvinor` binary through WebKitWebDriver. Run the tests
// inside scripts/desktop-session (Xvfb, a private session bus and keyring).
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { REPO } from './services.mjs';
import { Session } from './webdriver.mjs';

export const APP_URL = 'app://localhost/index.html';

/** The program under test: PALVINOR_APP, or the dev build (a test build). */
export function appBinary() {
  return process.env.PALVINOR_APP ?? join(REPO, 'build', 'src', 'palvinor');
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on('error', reject);
  });
}

async function waitForDriver(base) {
  for (let i = 0; i < 100; i++) {
    try {
      const response = await fetch(`${base}/status`);
      if (response.ok) return;
    } catch {
      /* not listening yet */
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error('WebKitWebDriver did not start');
}

/**
 * Launches the app and opens its UI. The returned handle's `stderr()` is what
 * the app and the driver wrote so far; `close()` ends both.
 */
export async function launchApp({ args = [], env = {}, open = true } = {}) {
  const port = await freePort();
  let output = '';
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], {
    env: { ...process.env, ...env },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  driver.stdout.on('data', (chunk) => (output += chunk));
  driver.stderr.on('data', (chunk) => (output += chunk));
  const base = `http://127.0.0.1:${port}`;
  try {
    await waitForDriver(base);
    const session = await Session.create(base, {
      'webkitgtk:browserOptions': { binary: appBinary(), args: ['--automation', ...args] },
    });
    if (open) {
      await session.navigate(APP_URL);
      await session.waitFor('return document.readyState === "complete" && !!document.querySelector("#root > *")');
    }
    return {
      session,
      // The driver started the app: its process tree below this one is the app's.
      driverPid: driver.pid,
      output: () => output,
      async close() {
        await session.delete().catch(() => {});
        driver.kill();
      },
    };
  } catch (error) {
    driver.kill();
    error.message += `\n--- driver and app output:\n${output}`;
    throw error;
  }
}

/**
 * Starts the program a second time with `args` (a deep link, say), as the
 * desktop does; answers its exit status once it has handed over and ended.
 */
export function secondLaunch(...args) {
  return new Promise((resolve, reject) => {
    const child = spawn(appBinary(), args, { stdio: 'ignore' });
    const timer = setTimeout(() => {
      child.kill();
      reject(new Error('the second launch did not end'));
    }, 20000);
    child.on('exit', (code) => {
      clearTimeout(timer);
      resolve(code);
    });
  });
}
