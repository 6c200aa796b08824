// A conversation link opened from the desktop lands in the chat view on that
// conversation of its bot, in the running, signed-in program.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { apiGet, apiToken } from '../lib/record-flows.mjs';
import { launchApp, secondLaunch } from '../lib/real-app.mjs';
import { signIn, signOut, signedInAs } from '../lib/app-flows.mjs';

const NIMBUS_SALES = '6650a1f0c2d4e8a1b3c5d702';

/** A seeded conversation of a bot other than the one the chat view starts on, and its first question. */
async function conversationOfNimbusSales() {
  const token = await apiToken('owner@example.com');
  const data = async (path) => {
    const response = await apiGet(token, path);
    if (!response.ok) throw new Error(`${path}: ${response.status}`);
    return (await response.json()).data;
  };
  const list = await data(`/conversations?chatbotId=${NIMBUS_SALES}&page=1&limit=10`);
  const id = list.docs[0].id ?? list.docs[0]._id;
  const detail = await data(`/conversations/${id}`);
  const question = detail.messages.find((m) => m.role === 'user') ?? detail.messages[0];
  return { id, question: question.content };
}

describe('a conversation link in the running app', () => {
  let app;
  before(async () => {
    app = await launchApp({ env: { PALVINOR_TEST_SINGLE_INSTANCE: '1' } });
  });
  after(async () => {
    await app?.close();
  });

  test('opens that conversation of its bot in the chat view', async () => {
    const { session } = app;
    const target = await conversationOfNimbusSales();
    await signIn(session, 'owner@example.com');
    await signedInAs(session, 'owner@example.com');

    assert.equal(await secondLaunch(`palvinor://conversation/${target.id}`), 0);
    await session.waitFor(`return document.body.innerText.includes(${JSON.stringify(target.question.slice(0, 40))})`, {
      message: 'the linked conversation on screen',
    });
    assert.equal(
      await session.exec(
        `return document.querySelector('nav[aria-label="Main"] [aria-current="page"]')?.getAttribute('aria-label')`,
      ),
      'Conversation',
    );
    assert.ok(
      await session.exec(`return document.body.innerText.includes('Nimbus Sales')`),
      'the linked bot is selected',
    );
    await signOut(session);
  });
});
