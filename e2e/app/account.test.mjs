// The account view in the real app: an e-mail change confirmed with the code the
// sandbox prints, then the deletion of the account, which ends the stored session.
import { after, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchApp } from '../lib/real-app.mjs';
import {
  clickButton,
  emptyField,
  openFromAccountMenu,
  signIn,
  signOut,
  signedInAs,
  storedRefreshToken,
  visibleText,
} from '../lib/app-flows.mjs';
import { printedCode } from '../lib/services.mjs';

/** The code the sandbox "mailed", as its output shows it. */
async function printed(what) {
  for (let tries = 0; tries < 100; tries++) {
    const code = printedCode(what);
    if (code) return code;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`the sandbox printed no ${what}`);
}

async function typeCode(session, code) {
  const box = await emptyField(session, '6-digit verification code');
  await session.type(box, code);
}

describe('the account in the real app', () => {
  let app;
  after(async () => {
    await app?.close();
  });

  test('moves to a new address with the printed code, signs in with it, and deletes the account', async () => {
    const stamp = Date.now();
    const first = `mover-${stamp}@example.com`;
    const moved = `moved-${stamp}@example.com`;
    app = await launchApp();
    const { session } = app;
    await signIn(session, first);
    await signedInAs(session, first);

    await openFromAccountMenu(session, 'Account');
    await visibleText(session, 'Manage your profile, keys and subscription.');
    assert.ok(await clickButton(session, 'Edit'));
    await session.type(await emptyField(session, 'First name'), 'Mara');
    await session.type(await emptyField(session, 'Last name'), 'Mover');
    await session.type(await emptyField(session, 'Email'), moved);
    assert.ok(await clickButton(session, 'Save changes'));
    await visibleText(session, `We sent a 6-digit code to ${moved}. Enter it to confirm your new email.`);

    await typeCode(session, '000000');
    assert.ok(await clickButton(session, 'Verify & save'));
    await visibleText(session, 'Invalid verification code');
    await typeCode(session, await printed(`email change code for ${moved}`));
    assert.ok(await clickButton(session, 'Verify & save'));
    await session.waitFor(
      `return !document.querySelector('[role=dialog]') && [...document.querySelectorAll('button')].some((b) => b.textContent.trim() === 'Edit')`,
      { message: 'the profile saved' },
    );
    assert.equal(
      await session.exec(`return [...document.querySelectorAll('input')].some((i) => i.value === arguments[0])`, moved),
      true,
    );

    await signOut(session);
    await signIn(session, moved);
    await signedInAs(session, moved);
    assert.ok(storedRefreshToken(), 'the new sign-in is stored');

    await openFromAccountMenu(session, 'Account');
    await visibleText(session, 'Manage your profile, keys and subscription.');
    assert.ok(await clickButton(session, 'Delete my account'));
    await session.type(await emptyField(session, 'Deletion reason'), 'Moving on');
    assert.ok(await clickButton(session, 'Send verification code'));
    await typeCode(session, await printed(`account deletion code for ${moved}`));
    assert.ok(await clickButton(session, 'Delete account'));
    await session.waitFor(`return !!document.querySelector('.pv-signin')`, { message: 'the sign-in screen' });
    assert.equal(storedRefreshToken(), null, 'no session is stored after the deletion');
  });
});
