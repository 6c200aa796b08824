// Google Drive import in the real program: "Connect Google Drive" hands the sign-in page to
// the system's opener (written to a file here, the test plays the browser), Allow on that
// page links the Drive, and the app notices by itself and opens the import dialog.
import { after, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { launchApp } from '../lib/real-app.mjs';
import { signIn, signOut, signedInAs, visibleText } from '../lib/app-flows.mjs';
import { apiToken } from '../lib/record-flows.mjs';
import { SANDBOX_URL } from '../lib/services.mjs';

// A user of its own, so the browser flow's link of the owner's Drive is no concern here.
const EMAIL = 'superadmin@example.com';

const clickButton = (session, name) =>
  session.waitFor(
    `const b = [...document.querySelectorAll('button')].find((x) => x.textContent.trim() === ${JSON.stringify(name)});
     if (b && !b.disabled) b.click();
     return !!b && !b.disabled;`,
    { message: `the button "${name}"` },
  );

describe('Google Drive import in the real app', () => {
  let app;
  const openedLog = join(mkdtempSync(join(tmpdir(), 'palvinor-drive-opened-')), 'urls');
  after(async () => {
    await app?.close();
    rmSync(dirname(openedLog), { recursive: true, force: true });
    // Unlinked again, so the next run starts from the same place.
    const token = await apiToken(EMAIL);
    await fetch(`${SANDBOX_URL}/google-drive/disconnect`, {
      method: 'DELETE',
      headers: { authorization: `Bearer ${token}` },
    });
  });

  test('the page the system opens links the Drive and the dialog opens in the app', async () => {
    app = await launchApp({ env: { PALVINOR_TEST_OPENED_URLS: openedLog } });
    const { session } = app;
    await signIn(session, EMAIL);
    await signedInAs(session, EMAIL);
    await session.exec(
      `document.querySelector('nav[aria-label="Main"] button[aria-label="Knowledge"]')?.click(); return true;`,
    );
    await visibleText(session, 'Knowledge Library');
    await clickButton(session, 'Connect Google Drive');

    const opened = await waitForFile(openedLog);
    const url = new URL(opened.split('\n')[0]);
    assert.equal(`${url.origin}${url.pathname}`, `${SANDBOX_URL}/google-drive/consent`);
    await visibleText(session, 'Finish Google sign-in in your browser…');

    const page = await fetch(url);
    assert.equal(page.status, 200);
    assert.match(await page.text(), new RegExp(EMAIL.replace('.', '\\.')));
    const allowed = await fetch(`${SANDBOX_URL}/google-drive/consent`, {
      method: 'POST',
      body: new URLSearchParams({ state: url.searchParams.get('state'), decision: 'allow' }),
    });
    assert.match(await allowed.text(), /Google Drive connected/);

    await session.waitFor(
      `const dialog = document.querySelector('[role=dialog]');
       return !!dialog && dialog.innerText.includes('Import from Google Drive') && dialog.innerText.includes('Price lists');`,
      { timeout: 20000, message: 'the import dialog with the Drive’s folders' },
    );
    await clickButton(session, 'Cancel');
    await visibleText(session, 'Google Drive ▾');
    await signOut(session);
  });
});

async function waitForFile(path, timeout = 15000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const text = existsSync(path) ? readFileSync(path, 'utf8').trim() : '';
    if (text) return text;
    if (Date.now() > deadline) throw new Error(`nothing was opened (${path})`);
    await new Promise((r) => setTimeout(r, 100));
  }
}
