// The pictures the AppStream metainfo names: the real app (the dev build, the
// only one the driver may steer) signed in to the sandbox's demo owner, taken
// from the X server at one 16:9 size. They stay in the build folder; the
// metainfo points at their published copies.
//   node packaging/screenshots.mjs FOLDER   (inside scripts/desktop-session)
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { openView, signIn, signedInAs } from '../e2e/lib/app-flows.mjs';
import { launchApp } from '../e2e/lib/real-app.mjs';
import { startSandbox } from '../e2e/lib/services.mjs';

// Each picture: its file name (the metainfo's too) and how to reach it.
export const SHOTS = [
  {
    name: 'bots',
    open: (session) =>
      session.exec(`document.querySelector('[aria-label="palvinor — view your statistics"]')?.click(); return true;`),
  },
  { name: 'conversation', open: (session) => openView(session, 'Conversation') },
  { name: 'knowledge', open: (session) => openView(session, 'Knowledge') },
];
const WIDTH = 1600;
const HEIGHT = 900;
const SETTLE_MS = 1500;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const folder = process.argv[2];
if (!folder) throw new Error('usage: node packaging/screenshots.mjs FOLDER');
mkdirSync(folder, { recursive: true });

const sandbox = await startSandbox();
let app;
try {
  app = await launchApp();
  const { session } = app;
  await signIn(session, 'owner@example.com');
  await signedInAs(session, 'owner@example.com');
  await session.waitFor(`return !!document.querySelector('nav[aria-label="Main"] [aria-label="Leads"]')`, {
    message: 'the sidebar with the bot-dependent views',
  });
  await session.cmd('POST', '/window/rect', { x: 0, y: 0, width: WIDTH, height: HEIGHT });
  await sleep(SETTLE_MS);
  for (const shot of SHOTS) {
    await shot.open(session);
    await sleep(SETTLE_MS);
    const { x, y, width, height } = await session.cmd('GET', '/window/rect');
    const path = join(folder, `${shot.name}.png`);
    // The X server's picture: the driver's own can wait for ever on a page with nothing new to paint.
    execFileSync('import', ['-window', 'root', '-crop', `${width}x${height}+${x}+${y}`, '+repage', path]);
    console.log(path);
  }
} finally {
  await app?.close();
  await sandbox.stop();
}
