// Readies dist/index.html for its first paint after `vite build`: the
// signed-out screen is rendered into it, so the sign-in screen is painted
// before any script has run (main.tsx hydrates it); the entry stylesheet and
// the theme script are inlined, so that paint waits for no other request (the
// host admits inline scripts by their hashes); and the app's script is
// fetched once that frame is painted, so compiling it does not hold the frame
// back. A plain DOM stands in for the page while the app's modules load.
import { readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { JSDOM } from 'jsdom';
import { createServer } from 'vite';

const uiDir = join(dirname(fileURLToPath(import.meta.url)), '..');
const distDir = process.env.PALVINOR_UI_OUT_DIR ?? join(uiDir, 'dist');
const pagePath = join(distDir, 'index.html');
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

// The stylesheet link vite writes for the entry; the file goes once it is inlined.
function inlineEntryStylesheet(html) {
  const links = [...html.matchAll(/<link rel="stylesheet"[^>]* href="(\/assets\/[^"]+\.css)">/g)];
  if (links.length !== 1) throw new Error(`prerender: expected one entry stylesheet, found ${links.length}`);
  const [link, href] = links[0];
  const file = join(distDir, href);
  const css = readFileSync(file, 'utf8');
  if (css.includes('</style')) throw new Error(`prerender: ${href} cannot be inlined`);
  rmSync(file);
  return html.replace(link, () => `<style>${css}</style>`);
}

// The theme script tag of index.html (vite leaves it as written, less the
// vite-ignore attribute).
function inlineThemeScript(html) {
  const tags = [...html.matchAll(/<script\s+src="\/static\/theme\.js"><\/script>/g)];
  if (tags.length !== 1) throw new Error(`prerender: expected one theme script tag, found ${tags.length}`);
  const code = readFileSync(join(uiDir, 'static', 'theme.js'), 'utf8');
  if (code.includes('</script')) throw new Error('prerender: the theme script cannot be inlined');
  return html.replace(tags[0][0], () => `<script>${code}</script>`);
}

// The entry module tag vite writes, replaced by a loader that adds it after the
// first frame (the animation frame callback runs before that paint, the task
// queued from it after).
function loadEntryScriptAfterFirstPaint(html) {
  const tags = [...html.matchAll(/<script type="module" crossorigin src="(\/assets\/[^"]+\.js)"><\/script>/g)];
  if (tags.length !== 1) throw new Error(`prerender: expected one entry module, found ${tags.length}`);
  const [tag, src] = tags[0];
  const loader =
    'requestAnimationFrame(function () { setTimeout(function () {' +
    " var script = document.createElement('script'); script.type = 'module'; script.crossOrigin = '';" +
    ` script.src = '${src}'; document.head.appendChild(script); }, 0); });`;
  return html.replace(tag, '').replace('</body>', () => `<script>${loader}</script></body>`);
}

let html = readFileSync(pagePath, 'utf8');
if (!html.includes(ROOT_SLOT)) throw new Error(`prerender: ${pagePath} has no empty ${ROOT_SLOT}`);
if (!markup.includes('pv-signin')) throw new Error('prerender: the rendered page is not the sign-in screen');
html = html.replace(ROOT_SLOT, () => `<div id="root">${markers.start}${markup}${markers.end}</div>`);
html = inlineEntryStylesheet(html);
html = inlineThemeScript(html);
html = loadEntryScriptAfterFirstPaint(html);
writeFileSync(pagePath, html);
console.log(
  `prerender: signed-out screen, inline stylesheet and theme script, late entry script in dist/index.html (${(html.length / 1024).toFixed(1)} KB)`,
);
