// The weight of the UI: what the first paint loads (index.html itself, with
// its inline stylesheet and markup, and its script, stylesheets and module
// preloads, with the modules they import statically),
// every lazily loaded chunk, the embedded asset table and the executable.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const sizes = (bytes) => ({
  raw: bytes.length,
  gzip: gzipSync(bytes, { level: 9 }).length,
  brotli: brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length,
});

const sum = (list) =>
  list.reduce((total, s) => ({ raw: total.raw + s.raw, gzip: total.gzip + s.gzip, brotli: total.brotli + s.brotli }), {
    raw: 0,
    gzip: 0,
    brotli: 0,
  });

// Static imports of a built ES module ("./x.js" or "/assets/x.js"); dynamic
// imports are what makes a chunk lazy, so they are left out.
function staticImports(code) {
  const found = new Set();
  const pattern = /(?:^|[;\n}])\s*import\s*(?:[\w$*{},\s]+from\s*)?["']([^"']+\.js)["']/g;
  for (const match of code.matchAll(pattern)) found.add(match[1].replace(/^\.?\/?(assets\/)?/, ''));
  return [...found];
}

export function benchPayload({ repo, build }) {
  const dist = join(repo, 'ui', 'dist');
  const assets = join(dist, 'assets');
  const html = readFileSync(join(dist, 'index.html'), 'utf8');
  // Tags and the loader that adds the app's script after the first paint.
  const entry = [...new Set([...html.matchAll(/["']\/assets\/([^"']+\.(?:js|css))["']/g)].map((m) => m[1]))];

  // Close the set over static imports.
  const initial = new Set(entry);
  const queue = [...entry];
  while (queue.length) {
    const file = queue.shift();
    if (!file.endsWith('.js')) continue;
    for (const imported of staticImports(readFileSync(join(assets, file), 'utf8'))) {
      if (!initial.has(imported) && existsSync(join(assets, imported))) {
        initial.add(imported);
        queue.push(imported);
      }
    }
  }

  const files = readdirSync(assets).filter((f) => /\.(js|css)$/.test(f));
  const measure = (file) => ({ file, ...sizes(readFileSync(join(assets, file))) });
  const initialFiles = files.filter((f) => initial.has(f)).map(measure);
  const page = sizes(Buffer.from(html));
  const inlineCss = [...html.matchAll(/<style[^>]*>([\s\S]*?)<\/style>/g)].map((m) => sizes(Buffer.from(m[1])));
  const lazy = files
    .filter((f) => !initial.has(f))
    .map(measure)
    .sort((a, b) => b.brotli - a.brotli);

  let everything = 0;
  const walk = (folder) => {
    for (const entryName of readdirSync(folder, { withFileTypes: true })) {
      const path = join(folder, entryName.name);
      if (entryName.isDirectory()) walk(path);
      else everything += sizes(readFileSync(path)).brotli;
    }
  };
  walk(dist);

  const binary = join(repo, build, 'src', 'palvinor');
  const assetLibrary = join(repo, build, 'src', 'libpalvinor_assets.a');
  return {
    initial: {
      page,
      js: sum(initialFiles.filter((f) => f.file.endsWith('.js'))),
      // Inline in the page (counted there) and any linked stylesheet.
      css: sum([...inlineCss, ...initialFiles.filter((f) => f.file.endsWith('.css'))]),
      total: sum([page, ...initialFiles]),
      files: initialFiles,
    },
    lazyChunks: lazy,
    embedded: {
      // The table holds every file of ui/dist Brotli-compressed.
      brotliBytes: everything,
      archiveBytes: existsSync(assetLibrary) ? statSync(assetLibrary).size : null,
    },
    executableBytes: existsSync(binary) ? statSync(binary).size : null,
    strippedExecutableBytes: existsSync(binary) ? strippedSize(binary) : null,
  };
}

function strippedSize(binary) {
  const folder = mkdtempSync(join(tmpdir(), 'palvinor-strip-'));
  try {
    execFileSync('strip', ['-o', join(folder, 'palvinor'), binary]);
    return statSync(join(folder, 'palvinor')).size;
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}
