import { openUrl } from '../desktop';

/** Whether `text` is an http or https address; anything else is never opened. */
export function isOpenableUrl(text: string): boolean {
  let url: URL;
  try {
    url = new URL(text);
  } catch {
    return false;
  }
  return url.protocol === 'http:' || url.protocol === 'https:';
}

/**
 * Opens a web address in the default browser (inside the desktop app) or a new
 * tab without opener or referrer (outside). Answers false, opening nothing,
 * for unparsable text and for every scheme but http and https.
 */
export function openExternalUrl(text: string): boolean {
  if (!isOpenableUrl(text)) return false;
  // The shell's opener has no failure the user can act on here.
  openUrl(text).catch(() => undefined);
  return true;
}
