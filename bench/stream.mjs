// The reply stream benchmarks (part of `make bench`): the reader's throughput beside a
// plain split-and-parse baseline, and the chat panel under a long answer in Chromium.
// Prints the figures and writes build/bench/stream.json.
//   node bench/stream.mjs BUILD_DIR
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { REPO, startPreview, startSandbox } from '../e2e/lib/services.mjs';
import { benchStreamPanel } from './stream-panel.mjs';
import { benchStreamReader } from './stream-reader.mjs';

const [build = 'build'] = process.argv.slice(2);

const reader = await benchStreamReader({ repo: REPO });
console.log('\nReply stream reader (median of 7 interleaved rounds)');
console.log(
  `input: ${(reader.bytes / 1048576).toFixed(1)} MB, ${reader.events} events, ${reader.chunks} chunks of 1 B–16 KB`,
);
console.log(`reader     ${reader.readerMBps.toFixed(1)} MB/s`);
console.log(`baseline   ${reader.baselineMBps.toFixed(1)} MB/s (split the buffer, parse every line)`);
console.log(`ratio      ${reader.ratio.toFixed(2)} (must stay at or above 0.80)`);

const sandbox = await startSandbox();
const preview = await startPreview();
let panel;
try {
  panel = await benchStreamPanel();
} finally {
  await preview.stop();
  await sandbox.stop();
}
console.log(`\nChat panel in Chromium: ${panel.pieces} pieces ${panel.gapMs} ms apart`);
console.log(`stream took ${panel.streamMs.toFixed(0)} ms; answer ${panel.answerChars} characters`);
console.log(
  `long tasks ${panel.longTasks} (at ms after the first piece + duration: ${panel.tasks}); longest ${panel.longestTaskMs.toFixed(0)} ms (must stay at or below 50 ms)`,
);

const out = join(REPO, build, 'bench');
mkdirSync(out, { recursive: true });
writeFileSync(join(out, 'stream.json'), JSON.stringify({ reader, panel }, null, 2) + '\n');
