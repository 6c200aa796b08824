import { expect, it } from 'vitest';
import { ApiError } from './ApiError';
import { failureText } from './failureText';

it.each<[string, unknown, string]>([
  ['an error’s message', new Error('Chat limit reached'), 'Chat limit reached'],
  ['a native command’s error string', 'keyring: locked', 'keyring: locked'],
  ['an error-like object', { message: 'Boom' }, 'Boom'],
  ['the fallback for an empty message', new Error(''), 'Export failed'],
  ['the fallback for a blank string', '  ', 'Export failed'],
  ['the fallback for nothing useful', null, 'Export failed'],
  ['the fallback for a number', 42, 'Export failed'],
])('gives %s', (_, failure, expected) => {
  expect(failureText(failure, 'Export failed')).toBe(expected);
});

it('gives the backend’s words from an ApiError', () => {
  expect(failureText(new ApiError('Not allowed', 403), 'Delete failed')).toBe('Not allowed');
});
