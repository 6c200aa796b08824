// Renders the signed-out screen into dist/index.html after `vite build`, so
// the first paint shows the sign-in screen before any script has run (the
// browser paints the markup while the module script still loads). main.tsx
// hydrates it. A plain DOM stands in for the page while the app's modules load.
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { JSDOM } from 'jsdom';
import { createServer } from 'vite';

const uiDir = join(dirname(fileURLToPath(import.meta.url)), '..');
const pagePath = join(uiDir, 'dist', 'index.html');
const ROOT_SLOT = '<div id="root"></div>';

// The app reads its start state from the page, so it renders in a page that
// starts signed out (see core/session/startState.ts).
function installPageGlobals() {
  const { window } = new JSDOM('<!doctype html><html><body><div id="root"><!--signed-out--></div></body></html>', {
    url: 'http://localhost/',
  });
  // The build renders the light scheme; the theme script in the page's head
  // switches a dark choice on before the first paint.
  window.matchMedia = (query) => ({
    matches: false,
    media: query,
    addEventListener() {},
    removeEventListener() {},
    addListener() {},
    removeListener() {},
  });
  for (const name of [
    'window',
    'document',
    'navigator',
    'localStorage',
    'sessionStorage',
    'HTMLElement',
    'Node',
    'Comment',
  ]) {
    Object.defineProperty(globalThis, name, { value: window[name], configurable: true, writable: true });
  }
}

installPageGlobals();
const server = await createServer({
  root: uiDir,
  configFile: join(uiDir, 'vite.config.ts'),
  logLevel: 'error',
  appType: 'custom',
  server: { middlewareMode: true, hmr: false },
});
let markup;
let markers;
try {
  const page = await server.ssrLoadModule('/app/signedOutPage.tsx');
  markup = page.renderSignedOutPage();
  markers = page.SIGNED_OUT_MARKERS;
} finally {
  await server.close();
}

const html = readFileSync(pagePath, 'utf8');
if (!html.includes(ROOT_SLOT)) throw new Error(`prerender: ${pagePath} has no empty ${ROOT_SLOT}`);
if (!markup.includes('pv-signin')) throw new Error('prerender: the rendered page is not the sign-in screen');
writeFileSync(pagePath, html.replace(ROOT_SLOT, `<div id="root">${markers.start}${markup}${markers.end}</div>`));
console.log(`prerender: signed-out screen in dist/index.html (${(markup.length / 1024).toFixed(1)} KB)`);
