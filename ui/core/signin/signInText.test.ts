import { describe, expect, it } from 'vitest';
import { ApiError } from '../api/ApiError';
import { googleErrorMessage, isPlausibleEmail, sendCodeErrorMessage, verifyErrorMessage } from './signInText';

describe('isPlausibleEmail', () => {
  it.each([
    ['a@b.c', true],
    ['owner@example.com', true],
    ['a@b', false],
    ['@b.c', false],
    ['a@.c', false],
    ['a@b.', false],
    ['', false],
  ])('%s → %s', (email, expected) => {
    expect(isPlausibleEmail(email)).toBe(expected);
  });
});

describe('error lines', () => {
  it.each([
    ['status and colon', '400:Invalid verification code', 'Invalid verification code'],
    ['status only', '401:', 'Verification failed'],
    [
      'an Error from the browser path',
      new Error('Verification code has expired. Request a new code.'),
      'Verification code has expired. Request a new code.',
    ],
    ['network text kept whole', 'network: connection refused', 'network: connection refused'],
    ['digits not at the start', 'code 400: bad', 'code 400: bad'],
  ])('verify: %s', (_label, error, expected) => {
    expect(verifyErrorMessage(error)).toBe(expected);
  });

  it.each([
    ['NOT_CONFIGURED', 'Google sign-in is not configured for this build — continue with your email below.'],
    [
      'NOT_CONFIGURED: no client id',
      'Google sign-in is not configured for this build — continue with your email below.',
    ],
    ['loopback: TIMEOUT: no answer', 'Google sign-in timed out — try again.'],
    ['403:Account disabled', 'Account disabled'],
    ['browser: no handler', 'browser: no handler'],
  ])('Google: %s', (error, expected) => {
    expect(googleErrorMessage(error)).toBe(expected);
  });

  it.each([
    [new ApiError('Too many requests', 429), 'Too many requests'],
    [new Error(''), 'Could not send the code'],
    ['odd', 'Could not send the code'],
  ])('send code: %s', (error, expected) => {
    expect(sendCodeErrorMessage(error)).toBe(expected);
  });
});
