import { renderToString } from 'react-dom/server';
import { SIGNED_OUT_MARKERS } from '../core/session/startState';
import { appElement } from './appElement';

export { SIGNED_OUT_MARKERS };

/**
 * The app's first render with nobody signed in, for the built page
 * (ui/build/prerender.mjs renders it in a page that starts signed out).
 */
export function renderSignedOutPage(): string {
  return renderToString(appElement());
}
