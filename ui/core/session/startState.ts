/**
 * The built page carries the signed-out screen between these comments
 * (ui/build/prerender.mjs puts it there); the host cuts out everything from the
 * first to the second when a session is stored, so a returning user never sees
 * the sign-in screen flash by. The host's copy: src/lib/entry_page.cpp.
 */
export const SIGNED_OUT_MARKERS = { start: '<!--signed-out-->', end: '<!--/signed-out-->' } as const;

const START_COMMENT = 'signed-out';

/** The page arrived with the signed-out screen in place: the app starts signed out and takes it over. */
export function pageStartsSignedOut(page: Document = document): boolean {
  const first = page.getElementById('root')?.firstChild;
  return first?.nodeType === Node.COMMENT_NODE && (first as Comment).data === START_COMMENT;
}
