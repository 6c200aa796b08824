// The chat workspace in the real program: a question to a demo bot is answered from
// its knowledge, streamed in with numbered citations that the sources panel lists.
import { after, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchApp } from '../lib/real-app.mjs';
import { signIn, signOut, signedInAs, visibleText } from '../lib/app-flows.mjs';
import { ACME_SUPPORT, standInForBotListInApp } from '../lib/chat-flows.mjs';

describe('chat in the real app', () => {
  let app;
  after(async () => {
    await app?.close();
  });

  test('an answer streams in with citations and the sources panel shows them', async () => {
    app = await launchApp();
    const { session } = app;
    await session.waitFor(`return !!document.querySelector('.pv-signin input[type=email]')`);
    await standInForBotListInApp(session);
    await signIn(session, 'superadmin@example.com');
    await signedInAs(session, 'superadmin@example.com');
    await visibleText(session, ACME_SUPPORT.name);
    await session.exec(
      `[...document.querySelectorAll('button')].find((b) => b.textContent.trim() === '+ New chat').click(); return true;`,
    );

    const composer = await session.find(`input[aria-label="Message ${ACME_SUPPORT.name}"]`);
    await session.type(composer, 'Does the warranty cover water damage?\uE007');

    // Pieces arrive while the composer is locked; then the answer settles with its marks.
    await session.waitFor(`return !!document.querySelector('.pv-cursor')`, { message: 'the streaming answer' });
    const marks = await session.waitFor(
      `const marks = [...document.querySelectorAll('.pv-msg-bot .pv-cite-mark')];
       return !document.querySelector('.pv-cursor') && marks.length > 0 && marks.map((m) => m.textContent);`,
      { message: 'the finished answer with citation marks' },
    );
    assert.equal(marks[0], '1');
    await visibleText(session, 'water damage');

    const panel = await session.waitFor(
      `const panel = document.querySelector('aside[aria-label="Sources in this answer"]');
       return panel && panel.innerText;`,
      { message: 'the sources panel' },
    );
    assert.match(panel, /SOURCES IN THIS ANSWER/);
    assert.match(panel, /Warranty-Guide\.pdf/);
    assert.match(panel, /Open source ↗/);

    // The next flows start signed out, as they expect.
    await signOut(session);
  });
});
