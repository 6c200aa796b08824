// The two local services every end-to-end flow talks to: the sandbox on
// 127.0.0.1:5000 (where the dev profile's UI sends its requests) and the built
// UI served by `vite preview` on 127.0.0.1:9000 for the browser tests.
import { spawn } from 'node:child_process';
import { appendFileSync, existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createConnection } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const REPO = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const SANDBOX_URL = 'http://127.0.0.1:5000';
export const UI_URL = 'http://127.0.0.1:9000';
/** Every e-mail sign-in code the test sandbox hands out. */
export const SIGN_IN_CODE = '123456';

function sandboxBinary() {
  return process.env.PALVINOR_SANDBOX ?? join(REPO, 'build', 'sandbox', 'palvinor-sandbox');
}

// Tools colour their output when CI is set, even into a pipe, and a colour
// code can fall inside the text we look for.
const ANSI_ESCAPE = /\x1b\[[0-9;]*m/g;

// Waits for the service's own ready line: polling the port could reach
// another program that already holds it.
function waitForReady(child, pattern, what) {
  return new Promise((resolve, reject) => {
    let output = '';
    const timer = setTimeout(() => reject(new Error(`${what} did not start:\n${output}`)), 20000);
    child.stdout.on('data', (chunk) => {
      output += chunk;
      if (pattern.test(output.replace(ANSI_ESCAPE, ''))) {
        clearTimeout(timer);
        resolve();
      }
    });
    child.once('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`${what} exited with status ${code} (is its port already taken?)\n${output}`));
    });
  });
}

// SIGTERM, then SIGKILL if the service is still there after a few seconds:
// a forgotten service would hold its fixed port for the next run.
function stopper(child) {
  return () =>
    new Promise((done) => {
      if (child.exitCode !== null || child.signalCode !== null) return done();
      const force = setTimeout(() => child.kill('SIGKILL'), 3000);
      child.once('exit', () => {
        clearTimeout(force);
        done();
      });
      child.kill('SIGTERM');
    });
}

/**
 * Starts the sandbox with demo data, a fixed sign-in code and no request limit.
 * With `outputFile` its standard output (the codes it "mails") also goes there,
 * for tests that read a printed code. With `dataFile` it keeps its data in that
 * SQLite file (seeding it takes several seconds longer than in memory), and
 * `restart()` starts it again on the same port over the same data, as a
 * backend that went away and came back.
 */
export async function startSandbox(extraArgs = [], { outputFile, dataFile } = {}) {
  let output = '';
  const launch = async (firstStart) => {
    const storage = dataFile ? ['--db', dataFile, ...(firstStart ? [] : ['--seed', 'empty'])] : [];
    const child = spawn(
      sandboxBinary(),
      ['--port', '5000', '--fixed-code', SIGN_IN_CODE, '--max-code-requests', '0', '--quiet', ...storage, ...extraArgs],
      { stdio: ['ignore', 'pipe', 'inherit'] },
    );
    child.stdout.on('data', (chunk) => {
      output += chunk;
      if (outputFile) appendFileSync(outputFile, chunk);
    });
    try {
      await waitForReady(child, /\[sandbox\] listening on/, 'the sandbox');
    } catch (error) {
      await stopper(child)();
      throw error;
    }
    return stopper(child);
  };
  let stop = await launch(true);
  return {
    output: () => output,
    stop: () => stop(),
    async restart() {
      if (!dataFile) throw new Error('only a sandbox with a data file comes back with its data');
      await stop();
      stop = await launch(false);
    },
  };
}

/** Where e2e/run.mjs listens for "stop" and "start" of the run's sandbox. */
export const SANDBOX_CONTROL_ENV = 'PALVINOR_E2E_SANDBOX_CONTROL';

/** Asks the runner to stop or start its sandbox; nothing when the test runs on its own. */
function controlRunSandbox(command) {
  const path = process.env[SANDBOX_CONTROL_ENV];
  if (!path) return Promise.resolve();
  return new Promise((done, fail) => {
    const socket = createConnection(path, () => socket.write(`${command}\n`));
    let answer = '';
    socket.on('data', (chunk) => {
      answer += chunk;
      if (!answer.endsWith('\n')) return;
      socket.end();
      if (answer.trim() === 'ok') done();
      else fail(new Error(`the runner could not ${command} its sandbox: ${answer.trim()}`));
    });
    socket.on('error', fail);
  });
}

/**
 * Runs `flow(sandbox)` with a sandbox of its own on the usual port, kept in a
 * data file so that the flow can stop it and start it again (`restart()`).
 * The run's shared sandbox steps aside meanwhile and comes back afterwards,
 * also when the flow fails.
 */
export async function withRestartableSandbox(flow) {
  await controlRunSandbox('stop');
  const folder = mkdtempSync(join(tmpdir(), 'palvinor-sandbox-data-'));
  let own;
  try {
    own = await startSandbox([], { dataFile: join(folder, 'sandbox.db') });
    return await flow(own);
  } finally {
    await own?.stop();
    rmSync(folder, { recursive: true, force: true });
    await controlRunSandbox('start');
  }
}

/** Serves ui/dist (build it first) the way a browser outside the shell sees it. */
export async function startPreview() {
  const vite = join(REPO, 'ui', 'node_modules', 'vite', 'bin', 'vite.js');
  const child = spawn(process.execPath, [vite, 'preview', '--host', '127.0.0.1', '--port', '9000', '--strictPort'], {
    cwd: join(REPO, 'ui'),
    env: { ...process.env, NO_COLOR: '1' },
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  child.stdout.resume();
  await waitForReady(child, /127\.0\.0\.1:9000/, 'vite preview');
  return { stop: stopper(child) };
}

/** Where e2e/run.mjs has the sandbox's standard output written for the tests. */
export const SANDBOX_OUTPUT_ENV = 'PALVINOR_E2E_SANDBOX_OUTPUT';

/**
 * The code of the last line the sandbox printed that starts with `what` ("email change
 * code for a@b.co"), or null.
 */
export function printedCode(what) {
  const file = process.env[SANDBOX_OUTPUT_ENV];
  if (!file || !existsSync(file)) return null;
  let code = null;
  for (const line of readFileSync(file, 'utf8').split('\n')) {
    const match = /^\[sandbox\] (.+): (\d{6})$/.exec(line.trim());
    if (match && match[1] === what) code = match[2];
  }
  return code;
}
