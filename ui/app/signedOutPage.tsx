import { renderToString } from 'react-dom/server';
import { SIGNED_OUT_MARKERS } from '../core/session/startState';
import { appElement } from './appElement';

export { SIGNED_OUT_MARKERS };

// React puts a preload before the markup for every image it renders; in the
// page the images follow at once, and with the webview's cache off each
// preload is a second request for the same file.
const IMAGE_PRELOAD = /<link rel="preload" as="image" href="[^"]*"\/>/g;

/**
 * The app's first render with nobody signed in, for the built page
 * (ui/build/prerender.mjs renders it in a page that starts signed out).
 */
export function renderSignedOutPage(): string {
  return renderToString(appElement()).replace(IMAGE_PRELOAD, '');
}
