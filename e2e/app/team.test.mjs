// The team in the real app: the owner invites a staff member with one agent from the
// team view, the link from the sandbox's outbox makes them a member whose sidebar
// shows exactly what the assignment grants, and access the owner takes away is gone
// after a reload of the window, with the session restored from the Secret Service.
import { after, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { launchApp } from '../lib/real-app.mjs';
import {
  clickButton,
  emptyField,
  openView,
  signIn,
  signOut,
  signedInAs,
  storedRefreshToken,
  visibleText,
} from '../lib/app-flows.mjs';
import { SANDBOX_URL, SIGN_IN_CODE } from '../lib/services.mjs';

const BOT = 'Acme Support';

async function sandbox(path, { token, body } = {}) {
  const answer = await fetch(SANDBOX_URL + path, {
    method: body === undefined ? 'GET' : 'POST',
    headers: {
      'Content-Type': 'application/json',
      ...(token && { Authorization: `Bearer ${token}` }),
    },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  assert.ok(answer.ok, `${path}: ${answer.status} ${await answer.clone().text()}`);
  return (await answer.json()).data;
}

async function sandboxToken(email) {
  await sandbox('/auth/login/email', { body: { email } });
  const answer = await sandbox('/auth/verify/email', { body: { email, otp: SIGN_IN_CODE } });
  return answer.tokens.accessToken;
}

/** The acceptance link's secret, as the invitation mail in the sandbox's outbox carries it. */
async function invitationToken(ownerToken, email) {
  const { mails } = await sandbox('/sandbox/outbox', { token: ownerToken });
  const mail = mails.find((entry) => entry.type === 'INVITATION' && entry.recipients.includes(email));
  assert.ok(mail, `no invitation mail to ${email}`);
  return /token=([A-Za-z0-9_-]+)/.exec(mail.body)[1];
}

/** Waits until the collapsed sidebar offers exactly `expected`, in order; fails showing what it offers. */
async function sidebarShows(session, expected) {
  const names = `return JSON.stringify([...document.querySelectorAll('nav[aria-label="Main"] .pv-nav-list button')]
    .map((button) => button.getAttribute('aria-label')))`;
  await session
    .waitFor(`${names} === arguments[0]`, { message: `the sidebar ${expected.join(', ')}` }, JSON.stringify(expected))
    .catch(() => undefined);
  assert.deepEqual(JSON.parse(await session.exec(names)), expected);
}

const allOff = { view: false, add: false, edit: false, delete: false };
const viewOnly = { ...allOff, view: true };

describe('the team in the real app', () => {
  let app;
  after(async () => {
    await app?.close();
  });

  test('a staff member sees what their access grants, and loses revoked views at the next reload', async () => {
    const email = `staff-${Date.now().toString(36)}@example.com`;
    app = await launchApp();
    const { session } = app;
    await signIn(session, 'owner@example.com');
    await signedInAs(session, 'owner@example.com');

    await openView(session, 'Team');
    await visibleText(session, 'Invite and manage administrators and staff for your account.');
    await session.waitFor(
      `const b = [...document.querySelectorAll('button')].find((x) => x.textContent.trim() === '+ Invite staff');
       const ready = !!b && !b.disabled;
       if (ready) b.click();
       return ready;`,
      { message: 'the "+ Invite staff" button' },
    );
    await session.type(await emptyField(session, 'Email'), email);
    // The switch's input is drawn over by its track, so a script clicks it as a screen reader would.
    await session.waitFor(
      `const toggle = document.querySelector('[role=dialog] input[aria-label="Assign ' + arguments[0] + '"]');
       if (toggle && !toggle.checked) toggle.click();
       return !!toggle && toggle.checked;`,
      { message: `the switch of ${BOT}` },
      BOT,
    );
    assert.ok(await clickButton(session, 'Send invitation'));
    await session.waitFor(
      `return !document.querySelector('[role=dialog]') &&
         !!document.querySelector('button[aria-label="Cancel the invitation to ' + arguments[0] + '"]')`,
      { message: `the pending invitation to ${email}` },
      email,
    );

    const ownerToken = await sandboxToken('owner@example.com');
    const accepted = await fetch(`${SANDBOX_URL}/invitations/accept`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
      body: `token=${await invitationToken(ownerToken, email)}`,
    });
    assert.equal(accepted.status, 200);

    await signOut(session);
    await signIn(session, email);
    await signedInAs(session, email);
    await sidebarShows(session, ['Conversation', 'Knowledge', 'Chat logs', 'Leads', 'Tune bot', 'Appearance']);

    // The owner takes the chat logs and the appearance away, keeping the rest view-only.
    const { items } = await sandbox('/staff', { token: ownerToken });
    const member = items.find((entry) => entry.email === email);
    assert.deepEqual(
      member.assignedBots.map((bot) => bot.name),
      [BOT],
    );
    const botId = member.assignedBots[0].id;
    const access = {
      chatLogs: allOff,
      knowledgeBase: viewOnly,
      qna: viewOnly,
      manageLeads: viewOnly,
      tuneBot: viewOnly,
      appearance: allOff,
    };
    await sandbox(`/staff/${member.id}/assign`, {
      token: ownerToken,
      body: { chatbotIds: [botId], permissions: { [botId]: access } },
    });

    // The assignments are cached for a minute with no refetch on focus, and the frame keeps
    // them mounted, so a running window shows the old rights. The refresh is a reload of the
    // window (WebKit's context menu "Reload"): the page starts anew, restores the session
    // from the Secret Service (the refresh token rotates, no code is asked) and fetches the
    // member's assignments afresh.
    const stored = storedRefreshToken();
    assert.ok(stored, 'the member session is stored');
    await session.exec(`window.pvBeforeReload = true; setTimeout(() => location.reload(), 0); return true;`);
    await session.waitFor(
      `return !window.pvBeforeReload && document.querySelector('nav[aria-label="Main"]')?.innerHTML.includes(arguments[0])`,
      { message: `the frame of ${email} after the reload` },
      email,
    );
    const restored = storedRefreshToken();
    assert.ok(restored && restored !== stored, 'the session came back through the stored refresh token');
    await sidebarShows(session, ['Conversation', 'Knowledge', 'Leads', 'Tune bot']);
    // The next program started in this desktop session must meet the sign-in screen.
    await signOut(session);
  });
});
