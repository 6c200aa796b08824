// A look at every view the signed-in owner can open, in the real app: each at
// 1024×700 and 1920×1080, in the light and the dark theme, saved as PNG files
// for a person to look at (not a test; nothing is compared). Run it through
// scripts/view-tour, which builds first and provides the display.
//   node e2e/tour.mjs [folder]   (default: build/screenshots/tour)
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { signIn, signedInAs } from './lib/app-flows.mjs';
import { launchApp } from './lib/real-app.mjs';
import { REPO, startSandbox } from './lib/services.mjs';

const folder = process.argv[2] ?? join(REPO, 'build', 'screenshots', 'tour');
const SIZES = [
  [1024, 700],
  [1920, 1080],
];
const SETTLE_MS = 1200;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function theme(session) {
  return session.exec('return document.documentElement.dataset.theme');
}

async function views(session) {
  return session.exec(
    `return [...document.querySelectorAll('nav[aria-label="Main"] .pv-nav-list button')]
       .map((button) => button.getAttribute('aria-label'));`,
  );
}

async function openView(session, label) {
  await session.exec(
    `const button = [...document.querySelectorAll('nav[aria-label="Main"] .pv-nav-list button')]
       .find((b) => b.getAttribute('aria-label') === arguments[0]);
     button?.click();
     return !!button;`,
    label,
  );
  await sleep(SETTLE_MS);
}

// The X server's picture of the window: the driver's own screenshot can wait
// for ever on a page that has nothing new to paint.
async function shoot(session, name) {
  const path = join(folder, `${name}.png`);
  const { x, y, width, height } = await session.cmd('GET', '/window/rect');
  execFileSync('import', ['-window', 'root', '-crop', `${width}x${height}+${x}+${y}`, '+repage', path]);
  return path;
}

mkdirSync(folder, { recursive: true });
const sandbox = await startSandbox();
let app;
try {
  app = await launchApp();
  const { session } = app;
  await signIn(session, 'owner@example.com');
  await signedInAs(session, 'owner@example.com');
  // Views that depend on the current bot (leads) join the sidebar once the bot list is in.
  await session.waitFor(`return !!document.querySelector('nav[aria-label="Main"] [aria-label="Leads"]')`, {
    message: 'the sidebar with the bot-dependent views',
  });
  const labels = await views(session);
  for (const [width, height] of SIZES) {
    await session.cmd('POST', '/window/rect', { width, height });
    // The window manager's resize lands a moment after the driver answers.
    await sleep(SETTLE_MS);
    for (const wanted of ['light', 'dark']) {
      if ((await theme(session)) !== wanted) {
        await session.exec(`document.querySelector('[aria-label="Toggle theme"]').click(); return true;`);
        await sleep(300);
      }
      // The bot list, reached through the logo.
      await session.exec(
        `document.querySelector('[aria-label="palvinor — view your statistics"]')?.click(); return true;`,
      );
      await sleep(SETTLE_MS);
      console.log(await shoot(session, `${width}x${height}-${wanted}-manage-bots`));
      for (const label of labels) {
        console.log(`${width}x${height} ${wanted}: ${label}`);
        await openView(session, label);
        const slug = label.toLowerCase().replace(/[^a-z0-9]+/g, '-');
        console.log(await shoot(session, `${width}x${height}-${wanted}-${slug}`));
      }
    }
  }
} finally {
  await app?.close();
  await sandbox.stop();
}
