import { describe, expect, it } from 'vitest';
import type { VoiceLineOverview } from './types';
import {
  areaCodeDigits,
  lineTiles,
  numberPlace,
  numberSearchBody,
  subscriptionReturnAddresses,
  timezoneChange,
} from './voiceLineRules';

const tileValues = (overview: VoiceLineOverview) => lineTiles(overview).map((tile) => tile.value);

describe('the tiles', () => {
  it.each<[string, VoiceLineOverview, string[]]>([
    [
      'the balance names the included minutes',
      {
        subscription: { id: 's', status: 'ACTIVE', includedMinutes: 200 },
        periodTotals: { totalCalls: 7 },
        balance: { usedMinutes: 31, includedMinutes: 750 },
        numbers: [{ e164: '+14155550101' }, { e164: '+12125550121' }],
      },
      ['7', '31 / 750', '2', 'ACTIVE'],
    ],
    [
      'else the subscription does',
      { subscription: { id: 's', includedMinutes: 200 }, balance: { usedMinutes: 4 } },
      ['0', '4 / 200', '0', 'ACTIVE'],
    ],
    ['neither: unlimited', { subscription: { id: 's' }, balance: { usedMinutes: 12 } }, ['0', '12 / ∞', '0', 'ACTIVE']],
    ['nothing counted yet', { subscription: { id: 's', status: '' } }, ['0', '0 / ∞', '0', 'ACTIVE']],
    [
      'a scheduled cancellation wins over the status',
      { subscription: { id: 's', status: 'PAST_DUE', cancelAtPeriodEnd: true } },
      ['0', '0 / ∞', '0', 'Cancels at period end'],
    ],
    ['another status as it comes', { subscription: { id: 's', status: 'PAST_DUE' } }, ['0', '0 / ∞', '0', 'PAST_DUE']],
  ])('%s', (_name, overview, values) => {
    expect(tileValues(overview)).toEqual(values);
  });

  it('are labelled in order', () => {
    expect(lineTiles({}).map((tile) => tile.label)).toEqual(['Calls this period', 'Minutes used', 'Numbers', 'Status']);
  });
});

describe('the time-zone field', () => {
  it.each<[string | null | undefined, string, ReturnType<typeof timezoneChange>]>([
    ['America/New_York', 'America/New_York', { send: false }],
    ['America/New_York', '  America/New_York ', { send: false }],
    [null, '', { send: false }],
    [undefined, '   ', { send: false }],
    ['America/New_York', ' Europe/Berlin ', { send: true, value: 'Europe/Berlin' }],
    ['America/New_York', '  ', { send: true, value: null }],
    [null, 'Asia/Tokyo', { send: true, value: 'Asia/Tokyo' }],
  ])('stored %j, typed %j', (stored, typed, change) => {
    expect(timezoneChange(stored, typed)).toEqual(change);
  });
});

describe('number search', () => {
  it.each([
    ['415', '415'],
    ['4a1b5', '415'],
    ['(212) 555', '212'],
    ['abc', ''],
    ['41555', '415'],
  ])('area code %j keeps %j', (typed, kept) => {
    expect(areaCodeDigits(typed)).toBe(kept);
  });

  it('names the area code only when one was entered', () => {
    expect(numberSearchBody('')).toEqual({ countryCode: 'US' });
    expect(numberSearchBody('415')).toEqual({ countryCode: 'US', areaCode: '415' });
  });

  it('joins the place parts it has', () => {
    expect(numberPlace({ e164: '+1', locality: 'Austin', region: 'TX' })).toBe('Austin, TX');
    expect(numberPlace({ e164: '+1', locality: '', region: 'TX' })).toBe('TX');
    expect(numberPlace({ e164: '+1' })).toBe('');
  });
});

describe('subscription return addresses', () => {
  it('point at the loopback listener inside the app', () => {
    expect(subscriptionReturnAddresses('http://127.0.0.1:4321/return', 'https://site.example', 'b1')).toEqual({
      successUrl: 'http://127.0.0.1:4321/return?status=success',
      cancelUrl: 'http://127.0.0.1:4321/return?status=canceled',
    });
  });

  it("point at the bot's voice page of the web site outside it", () => {
    expect(subscriptionReturnAddresses(null, 'https://site.example', 'b1')).toEqual({
      successUrl: 'https://site.example/bot/b1/voice?checkout=success',
      cancelUrl: 'https://site.example/bot/b1/voice?checkout=cancel',
    });
  });
});
