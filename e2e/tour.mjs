// A look at the sign-in screen and every view the signed-in owner can open, in the real app: each at
// 1024×700 and 1920×1080, in the light and the dark theme, saved as PNG files
// for a person to look at (not a test; nothing is compared). Run it through
// scripts/view-tour, which builds first and provides the display.
//   node e2e/tour.mjs [folder]   (default: build/screenshots/tour)
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { signedInAs } from './lib/app-flows.mjs';
import { launchApp } from './lib/real-app.mjs';
import { REPO, SIGN_IN_CODE, startSandbox } from './lib/services.mjs';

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

async function setSize(session, width, height) {
  // At the screen's corner, so the larger size does not run off the screen.
  await session.cmd('POST', '/window/rect', { x: 0, y: 0, width, height });
  // The window manager's resize lands a moment after the driver answers.
  await sleep(SETTLE_MS);
}

async function setTheme(session, wanted) {
  if ((await theme(session)) === wanted) return;
  // The sign-in screen has no theme switch; it shows the stored or the system's theme.
  await session.exec(
    `const toggle = document.querySelector('[aria-label="Toggle theme"]');
     if (toggle) toggle.click();
     else {
       document.documentElement.dataset.theme = arguments[0];
       document.documentElement.dataset.mantineColorScheme = arguments[0];
     }
     return true;`,
    wanted,
  );
  await sleep(300);
}

// Both steps of the sign-in screen, in each size and theme.
async function signInScreens(session) {
  await session.waitFor(`return !!document.querySelector('.pv-signin input[type=email]')`);
  for (const step of ['email', 'code']) {
    if (step === 'code') {
      await session.type(await session.find('.pv-signin input[type=email]'), 'owner@example.com');
      await session.exec(
        `[...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Continue').click(); return true;`,
      );
      await session.waitFor(`return !!document.querySelector('input[aria-label="One-time code"]')`);
    }
    for (const [width, height] of SIZES) {
      await setSize(session, width, height);
      for (const wanted of ['light', 'dark']) {
        await setTheme(session, wanted);
        console.log(await shoot(session, `${width}x${height}-${wanted}-sign-in-${step}`));
      }
    }
  }
}

const click = (session, selector) =>
  session.exec(`document.querySelector(arguments[0])?.click(); return true;`, selector);

// What the views alone do not show: the expanded sidebar, an open conversation and record, a dialog.
async function extras(session, prefix) {
  await click(session, '[aria-label="Expand sidebar"]');
  await sleep(SETTLE_MS);
  console.log(await shoot(session, `${prefix}-sidebar-expanded`));
  await click(session, '[aria-label="Collapse sidebar"]');
  await openView(session, 'Conversation');
  await click(session, '.pv-inbox-row .pv-row-main');
  await sleep(SETTLE_MS);
  console.log(await shoot(session, `${prefix}-conversation-open`));
  await openView(session, 'Chat logs');
  await click(session, '.pv-table tbody tr');
  await sleep(SETTLE_MS);
  console.log(await shoot(session, `${prefix}-chat-log-detail`));
  await openView(session, 'Leads');
  await session.exec(
    `[...document.querySelectorAll('button')].find((b) => b.textContent.includes('Notification recipients'))?.click();
     return true;`,
  );
  await sleep(SETTLE_MS);
  console.log(await shoot(session, `${prefix}-recipients-dialog`));
  await session.exec(
    `document.activeElement?.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })); return true;`,
  );
  await sleep(300);
}

mkdirSync(folder, { recursive: true });
const sandbox = await startSandbox();
let app;
try {
  app = await launchApp();
  const { session } = app;
  await signInScreens(session);
  await setTheme(session, 'light');
  await session.type(await session.find('input[aria-label="One-time code"]'), SIGN_IN_CODE);
  await signedInAs(session, 'owner@example.com');
  // Views that depend on the current bot (leads) join the sidebar once the bot list is in.
  await session.waitFor(`return !!document.querySelector('nav[aria-label="Main"] [aria-label="Leads"]')`, {
    message: 'the sidebar with the bot-dependent views',
  });
  const labels = await views(session);
  for (const [width, height] of SIZES) {
    await setSize(session, width, height);
    for (const wanted of ['light', 'dark']) {
      await setTheme(session, wanted);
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
      await extras(session, `${width}x${height}-${wanted}`);
    }
  }
} finally {
  await app?.close();
  await sandbox.stop();
}
