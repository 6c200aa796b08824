import type { Lead } from './api';

export function leadPhone(lead: Lead): string {
  const number = lead.phone?.number;
  if (number === undefined || number === '') return '-';
  const code = lead.phone?.countryCode;
  return code !== undefined && code !== '' ? `${code}-${number}` : number;
}

export function leadDate(createdAt: string | undefined, locale?: string): string {
  if (createdAt === undefined || createdAt === '') return '-';
  const time = new Date(createdAt);
  if (Number.isNaN(time.getTime())) return '-';
  return time.toLocaleString(locale, {
    month: 'short',
    day: 'numeric',
    year: 'numeric',
    hour: 'numeric',
    minute: '2-digit',
  });
}

export function orDash(text: string | undefined): string {
  return text === undefined || text === '' ? '-' : text;
}

export function leadsFileName(chatbotName: string | undefined): string {
  return `${(chatbotName ?? 'bot').replace(/\s+/g, '-')}-leads.csv`;
}

/** The notice after e-mailing one lead. */
export function oneLeadMailedNotice(result: { usedFallbackToOwner?: boolean; sentCount?: number }): string {
  if (result.usedFallbackToOwner === true) return OWNER_FALLBACK_NOTICE;
  const count = result.sentCount ?? 0;
  return `Lead emailed to ${count} recipient${count === 1 ? '' : 's'}`;
}

export const OWNER_FALLBACK_NOTICE = 'Sent to your account email (no recipients configured)';
