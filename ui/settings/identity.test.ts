import { describe, expect, it } from 'vitest';
import type { User } from '../core/session/user';
import { roleBadge, settingsInitials } from './identity';

describe('roleBadge', () => {
  it.each<[string, User, string | null]>([
    ['super admin by type', { type: 'SUPER_ADMIN' }, 'ADMIN'],
    ['admin', { type: 'ADMIN' }, 'ADMIN'],
    ['owner', { type: 'BUSINESS_OWNER' }, 'OWNER'],
    ['team member', { type: 'TEAM_MEMBER' }, 'MEMBER'],
    ['role before type', { role: 'TEAM_MEMBER', type: 'BUSINESS_OWNER' }, 'MEMBER'],
    ['other role, upper-cased with spaces', { role: 'billing_lead', type: 'ADMIN' }, 'BILLING LEAD'],
    ['empty role falls back to type', { role: '', type: 'STAFF' }, 'STAFF'],
    ['neither', {}, null],
  ])('%s', (_, user, badge) => {
    expect(roleBadge(user)).toBe(badge);
  });
});

describe('settingsInitials', () => {
  it.each<[User, string]>([
    [{ name: 'Support' }, 'SU'],
    [{ name: '  Olivia   Owner  ' }, 'OO'],
    [{ firstName: 'tom', lastName: 'fischer' }, 'TF'],
    [{ email: 'x@example.com' }, 'X@'],
    [{}, '?'],
  ])('%j gives %s', (user, initials) => {
    expect(settingsInitials(user)).toBe(initials);
  });
});
