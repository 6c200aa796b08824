// Exporting the phone line's calls in the real app: the file the save dialog wrote holds
// every call the sandbox has for the bot, in the calls CSV's quoting.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from '../lib/real-app.mjs';
import { openView, signIn, signOut, signedInAs, visibleText } from '../lib/app-flows.mjs';
import { apiGet, apiToken } from '../lib/record-flows.mjs';

const ACME = '6650a1f0c2d4e8a1b3c5d701';

/** Every call of the bot, as the sandbox's API pages them. */
async function sandboxCalls(token) {
  const calls = [];
  for (let skip = 0; ; skip += 100) {
    const answer = await apiGet(token, `/voice-line/calls/${ACME}?take=100&skip=${skip}`);
    assert.equal(answer.status, 200);
    const { data } = await answer.json();
    calls.push(...data.calls);
    if (data.calls.length === 0 || calls.length >= data.total) return calls;
  }
}

/** The CSV the export must have written, built here on its own from the calls. */
function expectedCsv(calls) {
  const field = (value) => `"${value === undefined || value === null ? '' : String(value).replaceAll('"', '""')}"`;
  const rows = [['Started', 'From', 'To', 'Duration (s)', 'End reason', 'Recording consent']];
  for (const call of calls) {
    rows.push([call.startedAt, call.fromE164, call.toE164, call.durationSec, call.endReason, call.recordingConsent]);
  }
  return rows.map((row) => row.map(field).join(',')).join('\n');
}

describe('phone-line calls in the real app', () => {
  let app;
  let folder;
  before(() => {
    folder = mkdtempSync(join(tmpdir(), 'palvinor-calls-'));
  });
  after(async () => {
    await app?.close();
    rmSync(folder, { recursive: true, force: true });
  });

  test('exports every call of the demo bot through the save dialog', async () => {
    // The test build's save dialog answers with this folder; the file keeps its suggested name.
    app = await launchApp({ env: { PALVINOR_TEST_SAVE_ANSWER: folder } });
    const { session } = app;
    await signIn(session, 'owner@example.com');
    await signedInAs(session, 'owner@example.com');

    await openView(session, 'Phone line');
    await visibleText(session, 'Recent calls');
    await session.waitFor(`return document.querySelectorAll('.pv-pl-calls-row').length > 0`, {
      message: 'the call rows',
    });
    const calls = await sandboxCalls(await apiToken('owner@example.com'));
    await session.waitFor(
      `const card = document.querySelector('.pv-pl-calls');
       const b = [...card.querySelectorAll('button')].find((x) => x.textContent.trim() === 'Export CSV');
       const ready = !!b && !b.disabled;
       if (ready) b.click();
       return ready;`,
      { message: 'the calls export button' },
    );
    await visibleText(session, `Exported ${calls.length} calls`);

    const saved = readdirSync(folder);
    assert.equal(saved.length, 1);
    assert.match(saved[0], /^voice-calls-\d{4}-\d{2}-\d{2}\.csv$/);
    const written = readFileSync(join(folder, saved[0]), 'utf8');
    assert.ok(calls.length > 200, 'more calls than one page of the export');
    assert.equal(written, expectedCsv(calls));
    assert.ok(written.includes('""'), 'an end reason with a quote inside');

    // The other flows start signed out.
    await signOut(session);
  });
});
