// Steps the real-app flows share, in terms of what a user sees and does.
import { execFileSync } from 'node:child_process';
import { SIGN_IN_CODE } from './services.mjs';

/** Clicks the first button whose text is `text`; answers whether there was one. */
export const clickButton = (session, text) =>
  session.exec(
    `const b = [...document.querySelectorAll('button')].find((x) => x.textContent.trim() === arguments[0]);
     if (!b) return false; b.click(); return true;`,
    text,
  );

export const visibleText = (session, text) =>
  session.waitFor(`return document.body.innerText.includes(${JSON.stringify(text)})`, {
    message: `text "${text}" on the page`,
  });

/** The sign-in screen's two steps with the sandbox's fixed code. */
export async function signIn(session, email, code = SIGN_IN_CODE) {
  // A flow that failed before its own sign-out leaves its session stored, and the next
  // launch opens signed in: sign that one out rather than fail every flow after it.
  const screen = await session.waitFor(
    `if (document.querySelector('.pv-signin input[type=email]')) return 'sign-in';
     return document.querySelector('nav[aria-label="Main"]') ? 'frame' : false;`,
    { message: 'the sign-in screen' },
  );
  if (screen === 'frame') await signOut(session);
  await session.waitFor(`return !!document.querySelector('.pv-signin input[type=email]')`);
  // Each flow starts where a first sign-in does: the view and bot an earlier flow left
  // open (remembered per user) would otherwise come back.
  await session.exec(
    `for (const key of Object.keys(localStorage)) if (key.startsWith('palvinor-last-place-')) localStorage.removeItem(key);
     return true;`,
  );
  await session.type(await session.find('.pv-signin input[type=email]'), email);
  if (!(await clickButton(session, 'Continue'))) throw new Error('no Continue button');
  await session.waitFor(`return !!document.querySelector('input[aria-label="One-time code"]')`);
  await session.type(await session.find('input[aria-label="One-time code"]'), code);
}

/** Opens a view from the sidebar by its entry's name. */
export const openView = (session, label) =>
  session.waitFor(
    `const b = document.querySelector('nav[aria-label="Main"] button[aria-label="' + arguments[0] + '"]');
     if (b) b.click();
     return !!b;`,
    { message: `the "${label}" sidebar entry` },
    label,
  );

/** Waits for the navigation frame of the signed-in user with this e-mail address. */
export const signedInAs = (session, email) =>
  session.waitFor(
    `const nav = document.querySelector('nav[aria-label="Main"]');
     return !!nav && nav.innerHTML.includes(${JSON.stringify(email)});`,
    { message: `the frame of ${email}` },
  );

/** Picks an entry of the account menu (the collapsed sidebar opens first). */
export async function openFromAccountMenu(session, entry) {
  await session.exec(`document.querySelector('.pv-sidebar-avatar')?.click(); return true;`);
  await session.waitFor(`return !!document.querySelector('.pv-account-button')`);
  await session.exec(`document.querySelector('.pv-account-button').click(); return true;`);
  await session.waitFor(
    `const item = [...document.querySelectorAll('[role=menuitem]')].find((x) => x.textContent.trim() === arguments[0]);
     if (item) item.click();
     return !!item;`,
    { message: `the "${entry}" menu entry` },
    entry,
  );
}

/** The account menu's "Log out". */
export async function signOut(session) {
  await openFromAccountMenu(session, 'Log out');
  await session.waitFor(`return !!document.querySelector('.pv-signin')`, { message: 'the sign-in screen' });
}

/** Waits for the input labelled `label` and answers its element, emptied. */
export async function emptyField(session, label) {
  const selector = await session.waitFor(
    `const label = [...document.querySelectorAll('label')].find((x) => x.textContent.trim().startsWith(arguments[0]));
     const input = label && document.getElementById(label.htmlFor);
     return input ? '[id="' + input.id + '"]' : document.querySelector('[aria-label="' + arguments[0] + '"]') && '[aria-label="' + arguments[0] + '"]';`,
    { message: `the field "${label}"` },
    label,
  );
  const element = await session.find(selector);
  await session.clear(element);
  return element;
}

/** The refresh token as the Secret Service holds it, or null. */
export function storedRefreshToken() {
  try {
    return execFileSync('secret-tool', ['lookup', 'service', 'com.palvinor.desktop', 'account', 'refresh_token'], {
      encoding: 'utf8',
      stdio: ['ignore', 'pipe', 'ignore'],
    });
  } catch {
    return null;
  }
}

/** Polls `check` (sync or async) every 100 ms until it answers something truthy, and answers that. */
export async function waitUntil(check, { timeout = 15000, message = 'condition' } = {}) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${message}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}
