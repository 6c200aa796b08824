// The reply stream reader's throughput against a plain split-and-parse baseline, on
// 10 MB of newline-delimited events cut into chunks of random sizes.
import { createRequire } from 'node:module';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { median } from './lib/procs.mjs';

const TARGET_BYTES = 10 * 1024 * 1024;
const ROUNDS = 7;

/** The reader compiled from its TypeScript source with the UI's own compiler. */
async function loadReader(repo) {
  const ts = createRequire(join(repo, 'ui', 'package.json'))('typescript');
  const source = readFileSync(join(repo, 'ui', 'conversations', 'chat', 'streamReader.ts'), 'utf8');
  const { outputText } = ts.transpileModule(source, {
    compilerOptions: { module: ts.ModuleKind.ESNext, target: ts.ScriptTarget.ES2022 },
  });
  const dir = mkdtempSync(join(tmpdir(), 'palvinor-bench-'));
  const file = join(dir, 'streamReader.mjs');
  writeFileSync(file, outputText);
  try {
    return await import(pathToFileURL(file).href);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

/** Deterministic pseudo-random numbers, so every run cuts the same chunks. */
function random(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

function makeEvents() {
  const words = [
    'Refunds',
    'take',
    '5 to 7',
    'business',
    'days',
    'après',
    'le',
    'retour',
    '— ✓',
    '😀',
    'garantie',
    'Größe',
  ];
  const next = random(7);
  const lines = [];
  let size = 0;
  while (size < TARGET_BYTES) {
    const piece = `${words[Math.floor(next() * words.length)]} ${words[Math.floor(next() * words.length)]} `;
    const line = JSON.stringify({ content: piece }) + '\n';
    lines.push(line);
    size += Buffer.byteLength(line);
  }
  lines.push(
    JSON.stringify({ content: '', isComplete: true, citations: [{ source: 's3://b/x.pdf', text: 't' }] }) + '\n',
  );
  const bytes = new TextEncoder().encode(lines.join(''));
  const chunks = [];
  const cut = random(11);
  for (let at = 0; at < bytes.length;) {
    const length = 1 + Math.floor(cut() * 16384);
    chunks.push(bytes.subarray(at, at + length));
    at += length;
  }
  return { bytes: bytes.length, chunks, events: lines.length };
}

function streamOf(chunks) {
  let i = 0;
  return new ReadableStream({
    pull(controller) {
      if (i < chunks.length) controller.enqueue(chunks[i++]);
      else controller.close();
    },
  });
}

/** What a straightforward reader does: decode, split the whole buffer, parse every line. */
async function baseline(body, onChunk) {
  const reader = body.getReader();
  const decoder = new TextDecoder();
  let buffer = '';
  const handle = (line) => {
    const trimmed = line.trim();
    if (trimmed === '') return;
    let event;
    try {
      event = JSON.parse(trimmed);
    } catch {
      return;
    }
    if (event.content) onChunk(event.content);
  };
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    buffer += decoder.decode(value, { stream: true });
    const lines = buffer.split('\n');
    buffer = lines.pop();
    for (const line of lines) handle(line);
  }
  buffer += decoder.decode();
  if (buffer !== '') handle(buffer);
}

export async function benchStreamReader({ repo }) {
  const { readReplyStream } = await loadReader(repo);
  const data = makeEvents();
  const timings = { reader: [], baseline: [] };
  let counts = { reader: 0, baseline: 0 };
  // Interleaved rounds after a warm-up, so both see the same machine load.
  for (let round = -1; round < ROUNDS; round++) {
    let pieces = 0;
    let start = performance.now();
    await readReplyStream(streamOf(data.chunks), { onChunk: () => pieces++ });
    if (round >= 0) timings.reader.push(performance.now() - start);
    counts.reader = pieces;
    pieces = 0;
    start = performance.now();
    await baseline(streamOf(data.chunks), () => pieces++);
    if (round >= 0) timings.baseline.push(performance.now() - start);
    counts.baseline = pieces;
  }
  if (counts.reader !== counts.baseline)
    throw new Error(`reader saw ${counts.reader} pieces, baseline ${counts.baseline}`);
  const mbPerSecond = (ms) => data.bytes / 1024 / 1024 / (ms / 1000);
  const reader = mbPerSecond(median(timings.reader));
  const plain = mbPerSecond(median(timings.baseline));
  return {
    bytes: data.bytes,
    chunks: data.chunks.length,
    events: data.events,
    readerMBps: reader,
    baselineMBps: plain,
    ratio: reader / plain,
  };
}
