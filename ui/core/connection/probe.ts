/**
 * A cheap question to the backend whose only purpose is to get an answer:
 * without a token it is refused at once, and a refusal counts as reachable.
 */
export const PROBE_PATH = '/auth/me';
export const PROBE_TIMEOUT_MS = 5_000;

/** True when the backend answered anything within the time; never rejects. */
export async function probeBackend(baseUrl: string, timeoutMs: number = PROBE_TIMEOUT_MS): Promise<boolean> {
  const controller = new AbortController();
  const timer = setTimeout(() => {
    controller.abort();
  }, timeoutMs);
  try {
    await fetch(baseUrl + PROBE_PATH, {
      method: 'GET',
      cache: 'no-store',
      credentials: 'omit',
      signal: controller.signal,
    });
    return true;
  } catch {
    return false;
  } finally {
    clearTimeout(timer);
  }
}
