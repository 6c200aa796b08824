import { errorText } from '../desktop';

/** Something, an at sign, something, a dot, something: the backend judges the rest. */
export function isPlausibleEmail(email: string): boolean {
  return /^.+@.+\..+$/.test(email);
}

export function sendCodeErrorMessage(error: unknown): string {
  const text = error instanceof Error ? error.message : '';
  return text === '' ? 'Could not send the code' : text;
}

/** The native side prefixes the backend's reason with its status ("400:Invalid code"). */
export function verifyErrorMessage(error: unknown): string {
  const text = errorText(error).replace(/^\d+:/, '');
  return text === '' ? 'Verification failed' : text;
}

export function googleErrorMessage(error: unknown): string {
  const text = errorText(error);
  if (text.includes('NOT_CONFIGURED')) {
    return 'Google sign-in is not configured for this build — continue with your email below.';
  }
  if (text.includes('TIMEOUT')) return 'Google sign-in timed out — try again.';
  return text.replace(/^(?:NOT_CONFIGURED|TIMEOUT|\d+):/, '');
}
