// The shortcuts in the real program: WebKitGTK hands Ctrl K, Ctrl N and Ctrl Shift L to
// the page (the host binds none of them), and the palette opens a view from the keyboard.
import { after, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchApp } from '../lib/real-app.mjs';
import { signedInAs, signIn, signOut, visibleText } from '../lib/app-flows.mjs';

// WebDriver's key codes: a modifier stays down until NULL.
const CONTROL = '\uE009';
const SHIFT = '\uE008';
const NULL = '\uE000';
const ARROW_DOWN = '\uE015';
const ENTER = '\uE007';

describe('shortcuts in the real app', () => {
  let app;
  after(async () => {
    await app?.close();
  });

  test('Ctrl Shift L switches the theme, Ctrl K opens the palette that opens Settings', async () => {
    app = await launchApp();
    const { session } = app;
    await signIn(session, 'owner@example.com');
    await signedInAs(session, 'owner@example.com');
    const theme = () => session.exec('return document.documentElement.dataset.theme');
    const before = await theme();

    const target = await session.find('nav[aria-label="Main"] button');
    await session.type(target, `${CONTROL}${SHIFT}l${NULL}`);
    await session.waitFor(`return document.documentElement.dataset.theme !== ${JSON.stringify(before)}`, {
      message: 'the other theme',
    });

    await session.type(target, `${CONTROL}k${NULL}`);
    await session.waitFor(`return document.activeElement?.getAttribute('role') === 'combobox'`, {
      message: 'the palette field focused',
    });
    const field = await session.find('[role=dialog] [role=combobox]');
    await session.type(field, `settings${ARROW_DOWN}${ENTER}`);
    await session.waitFor(
      `return [...document.querySelectorAll('h1')].some((h) => h.textContent.trim() === 'Settings')
         && !document.querySelector('[role=dialog]')`,
      { message: 'the settings view, the palette closed' },
    );
    await visibleText(session, 'Keyboard shortcuts');
    assert.notEqual(await theme(), before);
    // The next program started in this desktop session must meet the sign-in screen.
    await signOut(session);
  });
});
