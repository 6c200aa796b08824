import type { Chatbot } from '../core/chatbots/chatbot';
import type { DomainSettings } from './api';

export type SectionKey = 'basics' | 'access' | 'security' | 'domain' | 'danger';

export interface Section {
  key: SectionKey;
  tile: string;
  tileLine: string;
  title: string;
  line: string;
}

const BASICS: Section = {
  key: 'basics',
  tile: 'Basics',
  tileLine: 'Name and activity status.',
  title: 'Basics',
  line: 'The essentials of this agent.',
};

const SECTION_LIST: readonly Section[] = [
  BASICS,
  {
    key: 'access',
    tile: 'Access',
    tileLine: 'Public or private visibility.',
    title: 'Access',
    line: 'Who can chat with this agent.',
  },
  {
    key: 'security',
    tile: 'Security',
    tileLine: 'Rate limits and embed domains.',
    title: 'Security',
    line: 'Protect your deployment.',
  },
  {
    key: 'domain',
    tile: 'Domain',
    tileLine: 'Serve links from your own domain.',
    title: 'Domain',
    line: 'Custom branded links.',
  },
  {
    key: 'danger',
    tile: 'Danger zone',
    tileLine: 'Delete this agent permanently.',
    title: 'Danger zone',
    line: 'Irreversible actions live here.',
  },
];

/** The sections in tile order, and each by its key. */
export const SECTIONS = SECTION_LIST;
export const sectionOf = (key: SectionKey): Section => SECTION_LIST.find((section) => section.key === key) ?? BASICS;

export const MAX_AGENT_NAME = 50;
const DEFAULT_RATE_MESSAGES = 30;
const DEFAULT_RATE_WINDOW_MINUTES = 60;

/**
 * A comma-separated list as the settings store it: pieces trimmed and
 * lower-cased, empty ones and later repeats dropped, first-seen order kept.
 */
export function parseList(text: string): string[] {
  const seen = new Set<string>();
  for (const piece of text.split(',')) {
    const item = piece.trim().toLowerCase();
    if (item !== '') seen.add(item);
  }
  return [...seen];
}

/** What "Save access" changes while the bot is private, in the order it is sent. */
export interface AccessPlan {
  adds: string[];
  removes: string[];
  /** The whitelist switch to send, or null when it already stands right. */
  whitelistEnabled: boolean | null;
}

export function planAccess(chatbot: Chatbot, field: string): AccessPlan {
  const wanted = parseList(field);
  const stored = (chatbot.authorizedEmails ?? []).map((email) => email.toLowerCase());
  const enabled = wanted.length > 0;
  return {
    adds: wanted.filter((email) => !stored.includes(email)),
    removes: stored.filter((email) => !wanted.includes(email)),
    whitelistEnabled: (chatbot.whitelistEnabled ?? false) === enabled ? null : enabled,
  };
}

export function securitySettings(chatbot: Chatbot, domainsField: string, rateLimitOn: boolean): DomainSettings {
  const domains = parseList(domainsField);
  return {
    domains,
    domainActive: domains.length > 0,
    rateLimit: {
      enabled: rateLimitOn,
      rateLimitMessages: chatbot.rateLimit?.messages ?? DEFAULT_RATE_MESSAGES,
      rateLimitWindowMinutes: chatbot.rateLimit?.windowMinutes ?? DEFAULT_RATE_WINDOW_MINUTES,
    },
  };
}

/** The name "Save basics" sends: the trimmed field, or the stored name when it is blank. */
export function nameToSave(field: string, stored: string): string {
  const name = field.trim();
  return name === '' ? stored : name;
}

/** Deleting needs the bot's name typed exactly, case included; blanks around it are forgiven. */
export function deleteConfirmed(typed: string, name: string | undefined): boolean {
  return name !== undefined && typed.trim() === name;
}

/** The form a bot's record fills. */
export interface SettingsForm {
  name: string;
  active: boolean;
  isPublic: boolean;
  collaborators: string;
  rateLimitOn: boolean;
  embedDomains: string;
  brandedDomain: string;
}

export function formOf(chatbot: Chatbot | undefined): SettingsForm {
  return {
    name: chatbot?.name ?? '',
    active: chatbot?.isActive ?? true,
    isPublic: chatbot?.isPublic ?? true,
    collaborators: (chatbot?.authorizedEmails ?? []).join(', '),
    rateLimitOn: chatbot?.rateLimit?.enabled ?? false,
    embedDomains: (chatbot?.domains ?? []).join(', '),
    brandedDomain: chatbot?.customDomain?.fullDomain ?? chatbot?.activeCustomDomain?.fullDomain ?? '',
  };
}
