// The team view in the browser, against the sandbox: the owner invites a staff member
// with one agent, the invitation link from the outbox makes them a member who sees only
// what the assignment grants, and a change of access shows at their next start.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { launchBrowser, signIn, signedInAs } from '../lib/browser.mjs';
import { seriousViolations } from '../lib/axe.mjs';
import { sidebarViews } from '../lib/frame.mjs';
import { SHOTS, screenshots } from '../lib/screenshots.mjs';
import { SANDBOX_URL, SIGN_IN_CODE } from '../lib/services.mjs';

async function sandboxToken(email) {
  const post = (path, body) =>
    fetch(SANDBOX_URL + path, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(body),
    });
  await post('/auth/login/email', { email });
  const answer = await (await post('/auth/verify/email', { email, otp: SIGN_IN_CODE })).json();
  return answer.data.tokens.accessToken;
}

/** The acceptance link's secret, as the invitation mail in the sandbox's outbox carries it. */
async function invitationToken(ownerToken, email) {
  const answer = await fetch(`${SANDBOX_URL}/sandbox/outbox`, {
    headers: { Authorization: `Bearer ${ownerToken}` },
  });
  const { mails } = (await answer.json()).data;
  const mail = mails.find((entry) => entry.type === 'INVITATION' && entry.recipients.includes(email));
  assert.ok(mail, `no invitation mail to ${email}`);
  return /token=([A-Za-z0-9_-]+)/.exec(mail.body)[1];
}

describe('team in the browser', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
  });

  test('an invited staff member sees exactly the views their access grants', async () => {
    const owner = await browser.page();
    await signIn(owner, 'owner@example.com');
    await signedInAs(owner, 'owner@example.com');
    await owner.getByRole('button', { name: 'Team', exact: true }).click();
    await owner.getByRole('heading', { name: 'Team', exact: true }).waitFor();
    await owner.getByText(/\d+ of 5 seats used\./).waitFor();
    await owner.getByText('Olivia Owner · owner@example.com').waitFor();
    assert.deepEqual(await seriousViolations(owner, '.pv-team'), []);
    await screenshots(owner, 'team');

    const email = `staff-${Date.now().toString(36)}@example.com`;
    await owner.getByRole('button', { name: '+ Invite staff' }).click();
    const invite = owner.getByRole('dialog', { name: 'Invite staff' });
    await invite.getByLabel('Email').fill(email);
    await invite.getByRole('switch', { name: 'Assign Acme Support' }).check({ force: true });
    assert.deepEqual(await seriousViolations(owner, '[role=dialog]'), []);
    await owner.screenshot({ path: join(SHOTS, 'team-invite-staff.png') });
    await invite.getByRole('button', { name: 'Send invitation' }).click();
    await invite.waitFor({ state: 'detached' });
    await owner.getByText(email).first().waitFor();

    const token = await invitationToken(await sandboxToken('owner@example.com'), email);
    const accepted = await fetch(`${SANDBOX_URL}/invitations/accept`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
      body: `token=${token}`,
    });
    assert.equal(accepted.status, 200);

    const member = await browser.page();
    await signIn(member, email);
    await signedInAs(member, email);
    assert.deepEqual(await sidebarViews(member), [
      'Conversation',
      'Knowledge',
      'Chat logs',
      'Leads',
      'Tune bot',
      'Appearance',
    ]);

    // The owner takes the chat logs away; the member's next start no longer offers them.
    await owner.getByRole('button', { name: 'Conversation', exact: true }).click();
    await owner.getByRole('button', { name: 'Team', exact: true }).click();
    await owner.getByRole('button', { name: `Manage access of ${email}` }).click();
    const access = owner.getByRole('dialog', { name: 'Edit agent access' });
    await access.getByRole('checkbox', { name: 'Chat logs' }).click();
    await access.getByRole('button', { name: 'Save access' }).click();
    await access.waitFor({ state: 'detached' });

    // Outside the shell no session outlives the page: the member's next start signs in anew.
    await member.reload();
    await signIn(member, email);
    await signedInAs(member, email);
    assert.ok(!(await sidebarViews(member)).includes('Chat logs'));
    await member.close();
    await owner.close();
  });
});
