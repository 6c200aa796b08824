import { describe, expect, it } from 'vitest';
import type { User } from '../core/session/user';
import { keyExpiry } from './apiKeys';
import { accountAccess, photoProblem, planSave, type ProfileForm, startForm } from './profileForm';
import { usageBar } from './usageTiles';

const stored: User = {
  firstName: 'Olivia',
  lastName: 'Owner',
  email: 'owner@example.com',
  phone: { countryCode: '+44', number: '20 7946 0000' },
};
const form = (change: Partial<ProfileForm> = {}): ProfileForm => ({ ...startForm(stored), ...change });

describe('planSave', () => {
  it.each<[string, Partial<ProfileForm>, ReturnType<typeof planSave>]>([
    ['blank last name', { lastName: '  ' }, { kind: 'invalid', problem: 'First and last name are required.' }],
    [
      'no dot after the at sign',
      { email: 'olivia@example' },
      { kind: 'invalid', problem: 'Enter a valid email address.' },
    ],
    ['only the name', { firstName: ' Liv ' }, { kind: 'direct', change: { name: 'Liv Owner' } }],
    [
      'the same address in capitals',
      { email: ' OWNER@example.com ' },
      { kind: 'direct', change: { name: 'Olivia Owner' } },
    ],
    [
      'e-mail and phone: only the e-mail path, carrying both',
      { email: 'New@Example.com', number: '555' },
      {
        kind: 'email',
        email: 'new@example.com',
        change: { name: 'Olivia Owner', email: 'new@example.com', phone: { countryCode: '+44', number: '555' } },
      },
    ],
    [
      'a number with an empty country code',
      { countryCode: ' ', number: ' 555 000 ' },
      { kind: 'profile', change: { name: 'Olivia Owner', phone: { countryCode: '+1', number: '555 000' } } },
    ],
    ['a cleared number', { number: '' }, { kind: 'profile', change: { name: 'Olivia Owner', phone: null } }],
  ])('%s', (_, change, plan) => {
    expect(planSave(form(change), stored)).toEqual(plan);
  });

  it('takes no phone when none was stored and none is typed', () => {
    const noPhone = { ...stored, phone: undefined };
    expect(planSave({ ...startForm(noPhone), lastName: 'Other' }, noPhone)).toEqual({
      kind: 'direct',
      change: { name: 'Olivia Other' },
    });
  });
});

describe('the rest of the view’s rules', () => {
  it('splits a three-word name when first and last are missing', () => {
    expect(startForm({ name: 'Ana María  López', email: 'a@b.co' })).toMatchObject({
      firstName: 'Ana',
      lastName: 'María López',
    });
  });

  it.each([
    ['a GIF', { type: 'image/gif', size: 10 }, 'Only PNG or JPEG images are allowed.'],
    ['a JPEG one byte over 5 MB', { type: 'image/jpeg', size: 5_242_881 }, 'Photo must be 5 MB or smaller.'],
    ['a PNG of exactly 5 MB', { type: 'image/png', size: 5_242_880 }, undefined],
  ])('photo: %s', (_, file, problem) => {
    expect(photoProblem(file)).toBe(problem);
  });

  it('sends the end of the chosen day in local time as UTC', () => {
    expect(keyExpiry('2025-03-04')).toBe(new Date(2025, 2, 4, 23, 59, 59).toISOString());
    expect(keyExpiry('2025-02-30')).toBeUndefined();
    expect(keyExpiry('')).toBeUndefined();
  });

  it.each([
    [950, 1000, false, { percent: 95, full: true }],
    [899, 1000, false, { percent: 90, full: true }],
    [10, 1000, false, { percent: 1, full: false }],
    [3000, 1000, false, { percent: 100, full: true }],
    [5, 0, false, undefined],
    [5, -1, true, undefined],
  ])('bar of %d of %d', (used, limit, unlimited, bar) => {
    expect(usageBar({ caption: 'Messages allocated', used, limit, unlimited })).toEqual(bar);
  });

  it.each<[string, User, { business: boolean; apiKeys: boolean }]>([
    ['owner', { type: 'BUSINESS_OWNER' }, { business: true, apiKeys: true }],
    ['team member', { type: 'TEAM_MEMBER' }, { business: false, apiKeys: false }],
    ['admin without grants', { type: 'ADMIN' }, { business: true, apiKeys: true }],
    [
      'admin with configuration',
      { type: 'ADMIN', adminPermissions: { configuration: true } },
      { business: true, apiKeys: true },
    ],
    ['admin, configuration not set', { type: 'ADMIN', adminPermissions: {} }, { business: true, apiKeys: true }],
    [
      'admin without configuration',
      { type: 'ADMIN', adminPermissions: { configuration: false } },
      { business: true, apiKeys: false },
    ],
  ])('who sees what: %s', (_, user, access) => {
    expect(accountAccess(user)).toEqual(access);
  });
});
