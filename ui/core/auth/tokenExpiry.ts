import { jwtDecode } from 'jwt-decode';

/** Refreshing this long before expiry keeps a token from lapsing while a request is in transit. */
export const EXPIRY_MARGIN_MS = 60_000;

/**
 * Whether an access token should be replaced before use. Only the payload's
 * `exp` is read; the signature is the backend's business. A token that cannot
 * be decoded, or has no expiry, counts as expiring so it is never trusted.
 */
export function isExpiring(token: string, nowMs: number = Date.now()): boolean {
  let exp: unknown;
  try {
    exp = jwtDecode<{ exp?: unknown }>(token).exp;
  } catch {
    return true;
  }
  if (typeof exp !== 'number' || exp === 0 || !Number.isFinite(exp)) return true;
  return exp * 1000 - nowMs < EXPIRY_MARGIN_MS;
}
