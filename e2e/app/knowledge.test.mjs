// Knowledge in the real program: a Markdown file picked from disk uploads, reaches the
// indexed state, and the bot's answer cites it.
import { after, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchApp } from '../lib/real-app.mjs';
import { openView, signIn, signOut, signedInAs, visibleText } from '../lib/app-flows.mjs';
import { ACME_SUPPORT } from '../lib/chat-flows.mjs';

// Training takes six seconds in the sandbox and the list polls every five.
const TRAINED_WITHIN_MS = 30_000;

const clickByText = (session, selector, text) =>
  session.waitFor(
    `const el = [...document.querySelectorAll(arguments[0])].find((x) => x.textContent.trim() === arguments[1]);
     if (el) el.click();
     return !!el;`,
    { message: `"${text}"` },
    selector,
    text,
  );

describe('knowledge in the real app', () => {
  let app;
  const folder = mkdtempSync(join(tmpdir(), 'palvinor-knowledge-'));
  after(async () => {
    await app?.close();
    rmSync(folder, { recursive: true, force: true });
  });

  test('an uploaded Markdown file is indexed and cited in an answer', async () => {
    const fileName = `ferry-${Date.now().toString(36)}.md`;
    const path = join(folder, fileName);
    writeFileSync(path, '# Ferry desk\n\nThe ferry desk sells waterproof speaker pouches for $11.\n');

    app = await launchApp();
    const { session } = app;
    await signIn(session, 'owner@example.com');
    await signedInAs(session, 'owner@example.com');
    await openView(session, 'Knowledge');
    await visibleText(session, `Training sources for ${ACME_SUPPORT.name}`);

    // The picker's input takes the file's path, as the file chooser would hand it over.
    await session.type(await session.find('.pv-kn input[type=file]'), path);
    await session.waitFor(
      `const row = [...document.querySelectorAll('tr')].find((r) => r.textContent.includes(arguments[0]));
       return !!row && row.textContent.includes('Indexed');`,
      { timeout: TRAINED_WITHIN_MS, message: `${fileName} indexed` },
      fileName,
    );

    await openView(session, 'Conversation');
    await clickByText(session, 'button', '+ New chat');
    const composer = await session.find(`input[aria-label="Message ${ACME_SUPPORT.name}"]`);
    await session.type(composer, 'What does the ferry desk sell?\uE007');
    const panel = await session.waitFor(
      `const panel = document.querySelector('aside[aria-label="Sources in this answer"]');
       return panel && !document.querySelector('.pv-cursor') && panel.innerText;`,
      { message: 'the sources panel of the finished answer' },
    );
    assert.match(panel, new RegExp(fileName.replace('.', '\\.')));

    await signOut(session);
  });
});
