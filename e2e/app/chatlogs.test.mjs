// Exporting chat logs in the real app: the file the save dialog wrote holds exactly
// what the sandbox produces for the same conversations.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from '../lib/real-app.mjs';
import { openView, signIn, signOut, signedInAs, visibleText } from '../lib/app-flows.mjs';
import { apiGet, apiToken, chatLogExportQuery } from '../lib/record-flows.mjs';

const ACME = '6650a1f0c2d4e8a1b3c5d701';

describe('chat logs in the real app', () => {
  let app;
  let folder;
  before(() => {
    folder = mkdtempSync(join(tmpdir(), 'palvinor-export-'));
  });
  after(async () => {
    await app?.close();
    rmSync(folder, { recursive: true, force: true });
  });

  test('exports the checked conversations of the demo bot through the save dialog', async () => {
    // The test build's save dialog answers with this folder; the file keeps its suggested name.
    app = await launchApp({ env: { PALVINOR_TEST_SAVE_ANSWER: folder } });
    const { session } = app;
    await signIn(session, 'owner@example.com');
    await signedInAs(session, 'owner@example.com');

    await openView(session, 'Chat logs');
    await visibleText(session, 'Chat Logs');
    await session.waitFor(`return document.querySelectorAll('.pv-table tbody tr').length > 0`, {
      message: 'the conversation rows',
    });
    const shownIds = await session.exec(
      `return [...document.querySelectorAll('.pv-table tbody input[type=checkbox]')]
         .map((box) => box.getAttribute('aria-label').replace('Select conversation ', ''));`,
    );
    await session.exec(`document.querySelector('input[aria-label="Select all conversations"]').click(); return true;`);
    await visibleText(session, `${shownIds.length} conversation${shownIds.length > 1 ? 's' : ''} selected`);
    await session.waitFor(
      `const b = [...document.querySelectorAll('[aria-label="Selected rows"] button')].find((x) => x.textContent.trim() === '⬇ Export');
       if (b) b.click();
       return !!b;`,
    );
    await visibleText(session, `Exported ${shownIds.length} conversations`);

    const written = readFileSync(join(folder, 'Acme-Support-chat-logs.csv'), 'utf8');
    const token = await apiToken('owner@example.com');
    const expected = await apiGet(token, `/conversations?${chatLogExportQuery(ACME, shownIds).toString()}`);
    assert.equal(expected.status, 200);
    assert.equal(written, await expected.text());
    assert.match(written, /^Conversation ID,Started At,Country,Language,Sender,Message,Translation,Sent At\r\n/);
    assert.ok(written.split('\r\n').length > shownIds.length, 'a record per message');

    // The other flows start signed out.
    await signOut(session);
  });
});
