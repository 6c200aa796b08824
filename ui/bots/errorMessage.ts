/** The failure's own message when it has one, else the fallback. */
export function errorMessage(failure: unknown, fallback: string): string {
  return failure instanceof Error && failure.message !== '' ? failure.message : fallback;
}
