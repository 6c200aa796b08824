import type { User } from '../core/session/user';

export interface SupportForm {
  name: string;
  email: string;
  countryCode: string;
  phone: string;
  companyName: string;
  message: string;
}

/** What POST /contact-us takes. */
export interface SupportMessage {
  name: string;
  email: string;
  message: string;
  phone?: { countryCode: string; number: string };
  companyName?: string;
  type: 'SUPPORT';
}

export const NAME_MAX = 50;
export const MESSAGE_MIN = 10;

// Non-blank characters, "@", non-blank characters, ".", non-blank characters.
const EMAIL_SHAPE = /^\S+@\S+\.\S+$/;

/** The form as it opens: name and e-mail taken from the signed-in user. */
export function initialSupportForm(user: User | null): SupportForm {
  const own = user?.name?.trim() ?? '';
  const name = own !== '' ? own : `${user?.firstName ?? ''} ${user?.lastName ?? ''}`.trim();
  return {
    name: name.slice(0, NAME_MAX),
    email: user?.email ?? '',
    countryCode: '',
    phone: '',
    companyName: '',
    message: '',
  };
}

/** Every failed rule, in the order the form shows them; empty when the form may be sent. */
export function supportProblems(form: SupportForm): string[] {
  const problems: string[] = [];
  if (form.name.trim() === '') problems.push('Name is required.');
  if (!EMAIL_SHAPE.test(form.email.trim())) problems.push('Enter a valid email address.');
  if (form.message.trim().length < MESSAGE_MIN) problems.push('Message must be at least 10 characters.');
  return problems;
}

/** The phone field keeps only digits, spaces and hyphens. */
export const phoneDigits = (text: string) => text.replace(/[^\d -]/g, '');

export function supportMessage(form: SupportForm): SupportMessage {
  const body: SupportMessage = {
    name: form.name.trim().slice(0, NAME_MAX),
    email: form.email.trim(),
    message: form.message.trim(),
    type: 'SUPPORT',
  };
  const number = form.phone.trim();
  if (number !== '') body.phone = { countryCode: form.countryCode.trim() || '+1', number };
  const company = form.companyName.trim();
  if (company !== '') body.companyName = company;
  return body;
}
