import { adminCan } from '../core/permissions/rights';
import type { AdminPermissionKey, User } from '../core/session/user';

export type AdminPermissions = Record<AdminPermissionKey, boolean>;

/** The checklist, in order, with the defaults of a new invitation. */
export const ADMIN_PERMISSION_ROWS: readonly {
  key: AdminPermissionKey;
  label: string;
  explanation: string;
  byDefault: boolean;
}[] = [
  { key: 'chatbotCreation', label: 'Chatbot creation', explanation: 'Create new chatbots', byDefault: true },
  {
    key: 'canDeleteChatbots',
    label: 'Delete chatbots',
    explanation: 'Request chatbot deletion — your approval is still required before anything is deleted',
    byDefault: false,
  },
  {
    key: 'chatLogs',
    label: 'Chat logs & analytics',
    explanation: 'View conversation history and analytics',
    byDefault: true,
  },
  {
    key: 'knowledgeBase',
    label: 'Knowledge base management',
    explanation: 'Upload documents, manage training data and Q&A pairs',
    byDefault: true,
  },
  {
    key: 'configuration',
    label: 'Chatbot configuration',
    explanation: 'Edit bot settings, appearance, prompts and AI models',
    byDefault: true,
  },
  {
    key: 'teamManagement',
    label: 'Team management',
    explanation: 'Manage staff members and their permissions',
    byDefault: true,
  },
  {
    key: 'billing',
    label: 'Billing & subscription',
    explanation: 'View and manage subscription and payment methods',
    byDefault: true,
  },
  {
    key: 'voiceLine',
    label: 'Voice line',
    explanation: 'Manage phone line settings, voice, numbers and call recordings',
    byDefault: false,
  },
];

export const DEFAULT_ADMIN_PERMISSIONS = Object.fromEntries(
  ADMIN_PERMISSION_ROWS.map((row) => [row.key, row.byDefault]),
) as AdminPermissions;

/** Keys that an older record may lack yet still mean "on"; the other two are on only when stored so. */
const ON_WHEN_MISSING = new Set<AdminPermissionKey>([
  'chatbotCreation',
  'chatLogs',
  'knowledgeBase',
  'configuration',
  'teamManagement',
  'billing',
]);

/** An administrator's stored switches as the permissions dialog starts from them. */
export function storedAdminPermissions(stored: Partial<Record<string, unknown>> | null | undefined): AdminPermissions {
  if (stored === null || stored === undefined) return { ...DEFAULT_ADMIN_PERMISSIONS };
  return Object.fromEntries(
    ADMIN_PERMISSION_ROWS.map(({ key }) => [
      key,
      ON_WHEN_MISSING.has(key) ? stored[key] !== false && (stored[key] ?? true) === true : stored[key] === true,
    ]),
  ) as AdminPermissions;
}

/** Managers change the team: owners, super admins, and administrators whose `teamManagement` is on or unset. */
export function canManageTeam(user: User | null): boolean {
  if (user?.type !== 'ADMIN') return adminCan(user, 'teamManagement');
  return user.adminPermissions?.teamManagement !== false;
}

export interface SeatAllowance {
  canAdd: boolean;
  limit: number;
  currentUsage: number;
}

/** The subtitle's seat part ("3 of 5 seats used"), or nothing without data. */
export function seatLine(allowance: SeatAllowance | undefined): string {
  if (allowance === undefined) return '';
  if (allowance.limit < 0) return `${allowance.currentUsage} seats used · unlimited`;
  return `${allowance.currentUsage} of ${allowance.limit} seats used`;
}

/** Non-blank, "@", non-blank, ".", non-blank. */
export function isValidEmail(text: string): boolean {
  return /^\S+@\S+\.\S+$/.test(text.trim());
}

/** Name and message only when written. */
export function adminInvitation(email: string, name: string, message: string, permissions: AdminPermissions) {
  return {
    email: email.trim(),
    ...(name.trim() !== '' && { name: name.trim() }),
    ...(message.trim() !== '' && { message: message.trim() }),
    permissions,
  };
}

/** A denial carries its reason only when one was written. */
export function denyBody(reason: string): { denyReason?: string } {
  const trimmed = reason.trim();
  return trimmed === '' ? {} : { denyReason: trimmed };
}

export interface NamedPerson {
  email: string;
  firstName?: string;
  lastName?: string;
}

export function personName(person: NamedPerson): string {
  return [person.firstName, person.lastName].filter((part) => part !== undefined && part !== '').join(' ');
}

export interface SeatAddon {
  id: string;
  slug?: string;
  price?: number;
  discountedPrice?: number;
  stripePriceId?: string;
  priceId?: string;
}

/** Dollars per seat per month: the discounted price, else the price, else 5 (a zero counts as not set). */
export function seatPrice(addon: SeatAddon | undefined): number {
  const given = [addon?.discountedPrice, addon?.price].find((price) => price !== undefined && price > 0);
  return given ?? 5;
}

export const MIN_SEATS = 1;
export const MAX_SEATS = 25;

/** The text, or the fallback when it is missing or empty. */
export const textOr = (text: string | undefined, fallback: string) =>
  text === undefined || text === '' ? fallback : text;

export const formatDollars = (amount: number) => `$${amount.toFixed(2)}`;
