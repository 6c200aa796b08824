import { describe, expect, it } from 'vitest';
import { initialSupportForm, phoneDigits, type SupportForm, supportMessage, supportProblems } from './supportForm';

const filled: SupportForm = {
  name: 'Olivia Owner',
  email: 'owner@example.com',
  countryCode: '',
  phone: '',
  companyName: '',
  message: 'The widget does not load.',
};

describe('supportProblems', () => {
  it.each<[string, Partial<SupportForm>, string[]]>([
    [
      'an empty form lists all three, in order',
      { name: ' ', email: '', message: '' },
      ['Name is required.', 'Enter a valid email address.', 'Message must be at least 10 characters.'],
    ],
    ['nine characters inside spaces', { message: '  123456789  ' }, ['Message must be at least 10 characters.']],
    ['ten characters', { message: '0123456789' }, []],
    ['no dot after the at sign', { email: 'a@b' }, ['Enter a valid email address.']],
    ['a space inside the address', { email: 'a b@c.d' }, ['Enter a valid email address.']],
    ['a plain address', { email: ' a@b.co ' }, []],
  ])('%s', (_, change, problems) => {
    expect(supportProblems({ ...filled, ...change })).toEqual(problems);
  });
});

describe('supportMessage', () => {
  it('cuts the name to 50, trims, and leaves out an empty phone and company', () => {
    const body = supportMessage({
      ...filled,
      name: ` ${'n'.repeat(60)} `,
      message: '  hello there  ',
      companyName: ' ',
    });
    expect(body).toEqual({ name: 'n'.repeat(50), email: 'owner@example.com', message: 'hello there', type: 'SUPPORT' });
  });

  it('sends the phone with "+1" for an empty country code, and the company', () => {
    const body = supportMessage({ ...filled, countryCode: ' ', phone: ' 555 000-1234 ', companyName: ' Acme ' });
    expect(body.phone).toEqual({ countryCode: '+1', number: '555 000-1234' });
    expect(body.companyName).toBe('Acme');
  });

  it('keeps only digits, spaces and hyphens in the phone field', () => {
    expect(phoneDigits('+1 (555) 000-12a34')).toBe('1 555 000-1234');
  });

  it('starts from the user: name, else first and last name, and the e-mail', () => {
    expect(initialSupportForm({ firstName: 'Tom', lastName: 'Fischer', email: 't@example.com' })).toMatchObject({
      name: 'Tom Fischer',
      email: 't@example.com',
    });
    expect(initialSupportForm({ name: ' Priya ', firstName: 'P' }).name).toBe('Priya');
  });
});
