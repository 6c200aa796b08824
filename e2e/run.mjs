// Runs end-to-end test folders (or single files in them) with the sandbox and the
// UI preview up for the whole run:  node e2e/run.mjs browser app
//                                    node e2e/run.mjs browser/knowledge.test.mjs
// The real-app folder needs a desktop session (scripts/desktop-session).
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { SANDBOX_CONTROL_ENV, SANDBOX_OUTPUT_ENV, startPreview, startSandbox } from './lib/services.mjs';

const folders = process.argv.slice(2);
if (folders.length === 0) {
  console.error('usage: node e2e/run.mjs FOLDER…  (browser, app)');
  process.exit(2);
}

const here = dirname(fileURLToPath(import.meta.url));
// The sandbox's output goes to a file the tests can read (the codes it "mails").
const outputFolder = mkdtempSync(join(tmpdir(), 'palvinor-e2e-'));
const outputFile = join(outputFolder, 'sandbox.out');
let sandbox = await startSandbox([], { outputFile });
// A flow that stops and restarts a sandbox of its own asks this one to step aside meanwhile.
const controlPath = join(outputFolder, 'sandbox-control.sock');
const control = createServer((socket) => {
  socket.setEncoding('utf8');
  socket.once('data', async (line) => {
    try {
      if (line.trim() === 'stop') await sandbox.stop();
      else if (line.trim() === 'start') sandbox = await startSandbox([], { outputFile });
      else throw new Error(`unknown command ${line.trim()}`);
      socket.end('ok\n');
    } catch (error) {
      socket.end(`${error.message.split('\n')[0]}\n`);
    }
  });
});
await new Promise((done) => control.listen(controlPath, done));
const preview = folders.some((f) => f.startsWith('browser')) ? await startPreview() : null;
let status = 1;
try {
  const tests = spawn(
    process.execPath,
    ['--test', '--test-concurrency=1', ...folders.map((f) => (f.endsWith('.mjs') ? f : `${f}/`))],
    {
      cwd: here,
      env: { ...process.env, [SANDBOX_OUTPUT_ENV]: outputFile, [SANDBOX_CONTROL_ENV]: controlPath },
      stdio: 'inherit',
    },
  );
  status = await new Promise((done) => tests.on('exit', (code) => done(code ?? 1)));
} finally {
  control.close();
  await preview?.stop();
  await sandbox.stop();
  rmSync(outputFolder, { recursive: true, force: true });
}
process.exit(status);
