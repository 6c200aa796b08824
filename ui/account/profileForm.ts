import type { User } from '../core/session/user';

export const NAME_MAX = 60;
export const EMAIL_MAX = 255;
export const COUNTRY_CODE_MAX = 5;
export const PHONE_MAX = 20;
export const PHOTO_MAX_BYTES = 5 * 1024 * 1024;
export const PHOTO_TYPES = ['image/png', 'image/jpeg'] as const;

export interface ProfileForm {
  firstName: string;
  lastName: string;
  email: string;
  countryCode: string;
  number: string;
}

/** An empty text counts as missing. */
function filled(value: string | undefined): string | undefined {
  return value === '' ? undefined : value;
}

/** Who may see what on the account view. */
export function accountAccess(user: User | null): { business: boolean; apiKeys: boolean } {
  const business = user?.type !== 'TEAM_MEMBER';
  const apiKeys = business && (user?.type !== 'ADMIN' || user.adminPermissions?.configuration !== false);
  return { business, apiKeys };
}

/** The form as "Edit" fills it: the stored names, else the words of `name`. */
export function startForm(user: User): ProfileForm {
  const words = (user.name ?? '').trim().split(/\s+/).filter(Boolean);
  return {
    firstName: filled(user.firstName) ?? words[0] ?? '',
    lastName: filled(user.lastName) ?? words.slice(1).join(' '),
    email: user.email ?? '',
    countryCode: user.phone?.countryCode ?? '',
    number: user.phone?.number ?? '',
  };
}

/** The phone number field keeps digits, spaces and hyphens only. */
export function phoneChars(text: string): string {
  return text.replace(/[^\d -]/g, '').slice(0, PHONE_MAX);
}

/** A code field keeps digits only, at most six. */
export function codeDigits(text: string): string {
  return text.replace(/\D/g, '').slice(0, 6);
}

export function isSixDigits(code: string): boolean {
  return /^\d{6}$/.test(code);
}

/** Why a chosen photo cannot be taken, or nothing. */
export function photoProblem(file: { type: string; size: number }): string | undefined {
  if (!(PHOTO_TYPES as readonly string[]).includes(file.type)) return 'Only PNG or JPEG images are allowed.';
  if (file.size > PHOTO_MAX_BYTES) return 'Photo must be 5 MB or smaller.';
  return undefined;
}

/** The avatar's letter: of the first name, else of the e-mail, else "?". */
export function avatarLetter(user: User): string {
  const source = filled(user.firstName) ?? filled(user.email) ?? '?';
  return source.charAt(0).toUpperCase();
}

export interface PendingChange {
  name: string;
  phone?: { countryCode: string; number: string } | null;
  photoId?: string;
  email?: string;
}

/** What "Save changes" must do, after the checks that need no request. */
export type SavePlan =
  | { kind: 'invalid'; problem: string }
  | { kind: 'email'; email: string; change: Omit<PendingChange, 'photoId'> }
  | { kind: 'profile'; change: Omit<PendingChange, 'photoId'> }
  | { kind: 'direct'; change: Omit<PendingChange, 'photoId' | 'phone'> };

const EMAIL_SHAPE = /^\S+@\S+\.\S+$/;

export function planSave(form: ProfileForm, user: User): SavePlan {
  const first = form.firstName.trim();
  const last = form.lastName.trim();
  if (first === '' || last === '') return { kind: 'invalid', problem: 'First and last name are required.' };
  const name = `${first} ${last}`.trim();
  const email = form.email.trim().toLowerCase();
  if (!EMAIL_SHAPE.test(email)) return { kind: 'invalid', problem: 'Enter a valid email address.' };
  const number = form.number.trim();
  const storedCode = user.phone?.countryCode ?? '';
  const storedNumber = user.phone?.number ?? '';
  // A number that was stored and is now cleared goes out as null, so the removal sticks.
  const phone =
    number === '' ? (storedNumber === '' ? undefined : null) : { countryCode: form.countryCode.trim() || '+1', number };
  if (email !== (user.email ?? '').toLowerCase()) {
    return { kind: 'email', email, change: { name, email, ...(phone === undefined ? {} : { phone }) } };
  }
  const phoneChanged = (phone?.countryCode ?? '') !== storedCode || (phone?.number ?? '') !== storedNumber;
  if (phoneChanged) return { kind: 'profile', change: { name, phone: phone ?? null } };
  return { kind: 'direct', change: { name } };
}
