import { describe, expect, it } from 'vitest';
import {
  adminInvitation,
  canManageTeam,
  DEFAULT_ADMIN_PERMISSIONS,
  denyBody,
  formatDollars,
  isValidEmail,
  seatLine,
  seatPrice,
  storedAdminPermissions,
} from './teamRules';

describe('the manager rule', () => {
  it.each([
    ['an owner', { type: 'BUSINESS_OWNER' }, true],
    ['a super admin', { type: 'SUPER_ADMIN' }, true],
    ['an admin without permissions', { type: 'ADMIN' }, true],
    ['an admin with teamManagement unset', { type: 'ADMIN', adminPermissions: { billing: true } }, true],
    ['an admin with teamManagement on', { type: 'ADMIN', adminPermissions: { teamManagement: true } }, true],
    ['an admin with teamManagement off', { type: 'ADMIN', adminPermissions: { teamManagement: false } }, false],
    ['a team member', { type: 'TEAM_MEMBER' }, false],
    ['nobody', null, false],
  ])('%s → %s', (_, user, manages) => {
    expect(canManageTeam(user)).toBe(manages);
  });
});

describe('administrator permissions read for editing', () => {
  it('start from the defaults without a stored object: six on, two off', () => {
    expect(storedAdminPermissions(undefined)).toEqual(DEFAULT_ADMIN_PERMISSIONS);
    expect(Object.values(DEFAULT_ADMIN_PERMISSIONS).filter(Boolean)).toHaveLength(6);
  });
  it('keep the first six on unless stored off, and the other two off unless stored on', () => {
    expect(storedAdminPermissions({ billing: false })).toEqual({
      ...DEFAULT_ADMIN_PERMISSIONS,
      billing: false,
      canDeleteChatbots: false,
      voiceLine: false,
    });
    expect(storedAdminPermissions({ canDeleteChatbots: true, voiceLine: true })).toMatchObject({
      canDeleteChatbots: true,
      voiceLine: true,
    });
  });
});

it.each([
  [undefined, ''],
  [{ canAdd: true, limit: 5, currentUsage: 3 }, '3 of 5 seats used'],
  [{ canAdd: true, limit: -1, currentUsage: 4 }, '4 seats used · unlimited'],
])('the seat line of %j is "%s"', (allowance, line) => {
  expect(seatLine(allowance)).toBe(line);
});

it.each([
  ['jane@example.com', true],
  ['  jane@example.com ', true],
  ['jane@example', false],
  ['@example.com', false],
  ['jane doe@example.com', false],
  ['', false],
])('"%s" is a valid address: %s', (text, valid) => {
  expect(isValidEmail(text)).toBe(valid);
});

it('sends an invitation without an empty name or message', () => {
  expect(adminInvitation(' a@b.co ', '  ', '', DEFAULT_ADMIN_PERMISSIONS)).toEqual({
    email: 'a@b.co',
    permissions: DEFAULT_ADMIN_PERMISSIONS,
  });
  expect(adminInvitation('a@b.co', ' Ann ', ' Hi ', DEFAULT_ADMIN_PERMISSIONS)).toMatchObject({
    name: 'Ann',
    message: 'Hi',
  });
});

it('denies with a reason only when one was written', () => {
  expect(denyBody('   ')).toEqual({});
  expect(denyBody(' In use ')).toEqual({ denyReason: 'In use' });
});

it('prices a seat at 5 dollars when the add-on gives no price', () => {
  expect(formatDollars(seatPrice({ id: 'a', price: 0, discountedPrice: 0 }) * 3)).toBe('$15.00');
  expect(seatPrice({ id: 'a', price: 9, discountedPrice: 7 })).toBe(7);
});
