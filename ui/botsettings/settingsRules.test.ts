import { describe, expect, it } from 'vitest';
import type { Chatbot } from '../core/chatbots/chatbot';
import { deleteConfirmed, parseList, planAccess, securitySettings } from './settingsRules';

const bot = (fields: Partial<Chatbot> = {}): Chatbot => ({ id: 'b1', name: 'Acme Support', ...fields });

describe('parseList', () => {
  it.each([
    ['', []],
    [' , ,', []],
    ['Ana@Example.com', ['ana@example.com']],
    ['ana@example.com ,  ANA@example.com,bo@example.com', ['ana@example.com', 'bo@example.com']],
    ['b.com, a.com, B.COM , c.com,,', ['b.com', 'a.com', 'c.com']],
    ['  spaced out  ', ['spaced out']],
  ])('%j gives %j', (text, list) => {
    expect(parseList(text)).toEqual(list);
  });
});

describe('planAccess', () => {
  it('adds the new addresses once, removes the dropped ones and turns the whitelist on', () => {
    const plan = planAccess(
      bot({ authorizedEmails: ['Old@example.com', 'kept@example.com'] }),
      'Ana@example.com , ana@EXAMPLE.com, kept@example.com,  bo@example.com',
    );
    expect(plan).toEqual({
      adds: ['ana@example.com', 'bo@example.com'],
      removes: ['old@example.com'],
      whitelistEnabled: true,
    });
  });

  it('an empty list removes every stored address and turns the whitelist off', () => {
    expect(planAccess(bot({ authorizedEmails: ['a@x.com', 'b@x.com'], whitelistEnabled: true }), ' ')).toEqual({
      adds: [],
      removes: ['a@x.com', 'b@x.com'],
      whitelistEnabled: false,
    });
  });

  it('leaves the switch alone when it already stands right', () => {
    expect(
      planAccess(bot({ authorizedEmails: ['a@x.com'], whitelistEnabled: true }), 'a@x.com').whitelistEnabled,
    ).toBeNull();
    expect(planAccess(bot(), '').whitelistEnabled).toBeNull();
  });
});

describe('securitySettings', () => {
  it('sends the parsed domains with their switch and the stored rate, else 30 an hour', () => {
    expect(securitySettings(bot(), '', true)).toEqual({
      domains: [],
      domainActive: false,
      rateLimit: { enabled: true, rateLimitMessages: 30, rateLimitWindowMinutes: 60 },
    });
    expect(securitySettings(bot({ rateLimit: { messages: 5, windowMinutes: 1 } }), 'A.com, a.com', false)).toEqual({
      domains: ['a.com'],
      domainActive: true,
      rateLimit: { enabled: false, rateLimitMessages: 5, rateLimitWindowMinutes: 1 },
    });
  });
});

describe('deleteConfirmed', () => {
  it.each([
    ['Acme Support', true],
    ['  Acme Support ', true],
    ['acme support', false],
    ['Acme  Support', false],
    ['Acme Suppor', false],
    ['', false],
  ])('%j → %s', (typed, confirmed) => {
    expect(deleteConfirmed(typed, 'Acme Support')).toBe(confirmed);
  });

  it('needs a bot', () => {
    expect(deleteConfirmed('', undefined)).toBe(false);
  });
});
