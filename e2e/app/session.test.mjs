// The session across restarts of the real program: the refresh token lives in
// the Secret Service only, the access token nowhere on disk.
import { after, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { homedir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from '../lib/real-app.mjs';
import { signIn, signOut, signedInAs, storedRefreshToken } from '../lib/app-flows.mjs';

/** Every file under HOME except the keyring's own, with its bytes. */
function* homeFiles(folder = homedir()) {
  for (const entry of readdirSync(folder, { withFileTypes: true })) {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) {
      if (entry.name !== 'keyrings') yield* homeFiles(path);
    } else if (entry.isFile() && statSync(path).size < 64 * 1024 * 1024) {
      yield [path, readFileSync(path)];
    }
  }
}

/** Files that hold `text` in UTF-8 or UTF-16 (WebKit keeps local storage as UTF-16). */
function filesHolding(text) {
  const forms = [Buffer.from(text, 'utf8'), Buffer.from(text, 'utf16le')];
  return [...homeFiles()].filter(([, bytes]) => forms.some((form) => bytes.includes(form))).map(([path]) => path);
}

// Every access token the sandbox issues is a JWT with this header.
const JWT_HEADER = 'eyJhbGciOi';

describe('the session in the real app', () => {
  let app;
  after(async () => {
    await app?.close();
  });

  test('signs in with a code, comes back signed in after a restart, and signs out', async () => {
    app = await launchApp();
    await signIn(app.session, 'owner@example.com');
    await signedInAs(app.session, 'owner@example.com');
    const refreshToken = storedRefreshToken();
    assert.ok(refreshToken, 'the refresh token is in the Secret Service');
    const firstStorage = await app.session.exec('return JSON.stringify({ ...localStorage, ...sessionStorage })');
    await app.close();

    // No code this time: the stored refresh token brings the session back.
    app = await launchApp();
    await signedInAs(app.session, 'owner@example.com');
    assert.equal(await app.session.exec(`return !!document.querySelector('.pv-signin')`), false);
    const rotated = storedRefreshToken();
    assert.ok(rotated && rotated !== refreshToken, 'the used refresh token was replaced');
    const storage = await app.session.exec('return JSON.stringify({ ...localStorage, ...sessionStorage })');

    const appFiles = [...homeFiles()].filter(([path]) => path.includes('com.palvinor.desktop'));
    assert.ok(appFiles.length > 0, 'the webview keeps its data under HOME, where this test looks');
    for (const token of [refreshToken, rotated]) {
      assert.deepEqual(filesHolding(token), [], 'refresh token text on disk');
    }
    assert.deepEqual(filesHolding(JWT_HEADER), [], 'an access token on disk');
    for (const stored of [firstStorage, storage]) {
      assert.ok(!stored.includes(refreshToken) && !stored.includes(rotated) && !stored.includes(JWT_HEADER), stored);
    }

    await signOut(app.session);
    assert.equal(storedRefreshToken(), null, 'sign-out removes the stored token');
  });
});
