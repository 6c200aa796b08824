// The two local services every end-to-end flow talks to: the sandbox on
// 127.0.0.1:5000 (where the dev profile's UI sends its requests) and the built
// UI served by `vite preview` on 127.0.0.1:9000 for the browser tests.
import { spawn } from 'node:child_process';
import { appendFileSync, existsSync, readFileSync } from 'node:fs';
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
 * for tests that read a printed code.
 */
export async function startSandbox(extraArgs = [], { outputFile } = {}) {
  const child = spawn(
    sandboxBinary(),
    ['--port', '5000', '--fixed-code', SIGN_IN_CODE, '--max-code-requests', '0', '--quiet', ...extraArgs],
    { stdio: ['ignore', 'pipe', 'inherit'] },
  );
  let output = '';
  child.stdout.on('data', (chunk) => {
    output += chunk;
    if (outputFile) appendFileSync(outputFile, chunk);
  });
  await waitForReady(child, /\[sandbox\] listening on/, 'the sandbox');
  return { output: () => output, stop: stopper(child) };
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
