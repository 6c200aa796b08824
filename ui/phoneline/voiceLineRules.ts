import type { AddressMode, VoiceLineOverview, VoiceNumber } from './types';

export interface VoiceTier {
  id: 'starter' | 'growth' | 'business';
  name: string;
  price: string;
  blurb: string;
}

/** The tiers on sale; prices are display texts, the server bills its own. */
export const VOICE_TIERS: readonly VoiceTier[] = [
  { id: 'starter', name: 'Starter', price: '$49', blurb: '200 minutes/mo · $5/mo per extra number' },
  { id: 'growth', name: 'Growth', price: '$149', blurb: '750 minutes/mo · $5/mo per extra number' },
  { id: 'business', name: 'Scale', price: '$349', blurb: '2,000 minutes/mo · $5/mo per extra number' },
];

export const VOICES: readonly { value: string; label: string }[] = [
  { value: 'marin', label: 'Marin (recommended)' },
  { value: 'cedar', label: 'Cedar (recommended)' },
  { value: 'alloy', label: 'Alloy' },
  { value: 'ash', label: 'Ash' },
  { value: 'ballad', label: 'Ballad' },
  { value: 'coral', label: 'Coral' },
  { value: 'echo', label: 'Echo' },
  { value: 'sage', label: 'Sage' },
  { value: 'shimmer', label: 'Shimmer' },
  { value: 'verse', label: 'Verse' },
];

export const DEFAULT_VOICE = 'alloy';

export const ADDRESS_MODES: readonly { value: AddressMode; label: string }[] = [
  { value: 'none', label: "Don't ask" },
  { value: 'optional', label: 'Ask (optional)' },
  { value: 'required', label: 'Require an address' },
];

export interface LineTile {
  label: string;
  value: string;
}

/** The four tiles over the settings: calls, minutes, numbers and the line's state. */
export function lineTiles(overview: VoiceLineOverview): LineTile[] {
  const line = overview.subscription;
  const included = overview.balance?.includedMinutes ?? line?.includedMinutes;
  const stated = line?.status ?? '';
  const status = line?.cancelAtPeriodEnd === true ? 'Cancels at period end' : stated === '' ? 'ACTIVE' : stated;
  return [
    { label: 'Calls this period', value: String(overview.periodTotals?.totalCalls ?? 0) },
    {
      label: 'Minutes used',
      value: `${String(overview.balance?.usedMinutes ?? 0)} / ${included === undefined ? '∞' : String(included)}`,
    },
    { label: 'Numbers', value: String(overview.numbers?.length ?? 0) },
    { label: 'Status', value: status },
  ];
}

/**
 * What leaving the time-zone field sends: nothing when the trimmed text is the
 * stored zone, else the trimmed text, an empty one as null (no zone).
 */
export function timezoneChange(
  stored: string | null | undefined,
  typed: string,
): { send: false } | { send: true; value: string | null } {
  const text = typed.trim();
  if (text === (stored ?? '')) return { send: false };
  return { send: true, value: text === '' ? null : text };
}

/** The area code field keeps digits only, at most three. */
export function areaCodeDigits(typed: string): string {
  return typed.replace(/\D/g, '').slice(0, 3);
}

/** A search names the area code only when one was entered. */
export function numberSearchBody(areaCode: string): { countryCode: 'US'; areaCode?: string } {
  return areaCode === '' ? { countryCode: 'US' } : { countryCode: 'US', areaCode };
}

/** "San Francisco, CA"; parts that are missing are left out. */
export function numberPlace(number: VoiceNumber): string {
  return [number.locality, number.region].filter((part) => part !== undefined && part !== '').join(', ');
}

/** The id a release names. */
export function numberId(number: VoiceNumber): string | undefined {
  return number.phoneNumberId ?? number.id;
}

/**
 * Where the payment page sends the browser: the loopback listener when the app
 * has one, else the web site's voice page of the bot (no return event there).
 */
export function subscriptionReturnAddresses(
  base: string | null,
  website: string,
  chatbotId: string,
): { successUrl: string; cancelUrl: string } {
  if (base !== null) return { successUrl: `${base}?status=success`, cancelUrl: `${base}?status=canceled` };
  const page = `${website}/bot/${encodeURIComponent(chatbotId)}/voice`;
  return { successUrl: `${page}?checkout=success`, cancelUrl: `${page}?checkout=cancel` };
}

/** Month, day, hour and minute in the system locale (Mar 4, 3:07 PM); "–" without a valid time. */
export function shortDateTime(iso: string | null | undefined, locale?: string): string {
  if (iso === null || iso === undefined || iso === '') return '–';
  const time = new Date(iso);
  if (Number.isNaN(time.getTime())) return '–';
  return time.toLocaleString(locale, { month: 'short', day: 'numeric', hour: 'numeric', minute: '2-digit' });
}
