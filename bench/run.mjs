// `make bench`: start-up, memory, payload and responsiveness, printed as a
// table and written to build/bench/results.json. Runs inside
// scripts/desktop-session with the sandbox and the UI preview up.
//   node bench/run.mjs BUILD_DIR [RUNS]
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { REPO, SANDBOX_URL, SIGN_IN_CODE, UI_URL, startPreview, startSandbox } from '../e2e/lib/services.mjs';
import { benchPayload } from './payload.mjs';
import { benchResponsiveness } from './responsiveness.mjs';
import { benchStartup } from './startup.mjs';

const [build = 'build', runsText = process.env.BENCH_RUNS ?? '7'] = process.argv.slice(2);
const runs = Number(runsText);
const kb = (bytes) => (bytes == null ? '—' : `${(bytes / 1024).toFixed(1)} KB`);
const ms = (value) => (value == null ? '—' : `${value.toFixed(0)} ms`);
const mb = (value) => (value == null ? '—' : `${value.toFixed(1)} MB`);
const ratio = (a, b) => (a == null || b == null ? null : a / b);
const times = (value) => (value == null ? '—' : `${value.toFixed(2)}×`);

const payload = benchPayload({ repo: REPO, build });
const sandbox = await startSandbox();
const preview = await startPreview();
let startup;
let responsiveness;
try {
  startup = await benchStartup({ repo: REPO, build, runs, sandboxUrl: SANDBOX_URL, uiUrl: UI_URL, code: SIGN_IN_CODE });
  responsiveness = await benchResponsiveness({ repo: REPO, uiUrl: UI_URL, code: SIGN_IN_CODE });
} finally {
  await preview.stop();
  await sandbox.stop();
}

const s = startup.startupMs;
const m = startup.memory;
const ratios = {
  signInVsFloor: ratio(s.palvinor.signIn, s.floor.page),
  signInVsSandboxedFloor: ratio(s.palvinor.signIn, s.floor.sandboxedPage),
  signInReadyVsChromium: ratio(s.palvinor.signInReady, s.chromium.signInReady),
  signInVsChromium: ratio(s.palvinor.signIn, s.chromium.signIn),
  frameVsFloor: ratio(s.palvinor.frame, s.floor.page),
  memoryVsFloor: ratio(m.palvinor?.pssMb, m.floor?.pssMb),
  memoryVsSandboxedFloor: ratio(m.palvinor?.pssMb, m.floorSandboxed?.pssMb),
  memoryVsChromium: ratio(m.palvinor?.pssMb, m.chromium?.pssMb),
};

console.log(`\nStart-up to first paint (medians of ${runs} interleaved cold starts)`);
console.log('candidate          sign-in screen   sign-in ready   signed-in frame');
const row = (name, a, b, c) => console.log(`${name.padEnd(18)} ${a.padStart(14)}   ${b.padStart(13)}   ${c.padStart(15)}`);
row('palvinor', ms(s.palvinor.signIn), ms(s.palvinor.signInReady), ms(s.palvinor.frame));
row('floor (one line)', ms(s.floor.page), '—', '—');
row('floor, sandboxed', ms(s.floor.sandboxedPage), '—', '—');
row('chromium --app', ms(s.chromium.signIn), ms(s.chromium.signInReady), 'n/a');
const n = startup.navigationStartMs;
console.log(
  `process start → navigation start: palvinor ${ms(n.palvinor)}, floor ${ms(n.floor)}, chromium ${ms(n.chromium)}`,
);
console.log(
  `ratios: sign-in a/b ${times(ratios.signInVsFloor)} (sandboxed floor ${times(ratios.signInVsSandboxedFloor)}), a/c ${times(ratios.signInVsChromium)}; ready a/c ${times(ratios.signInReadyVsChromium)}; frame a/b ${times(ratios.frameVsFloor)}`,
);

console.log('\nMemory at rest (PSS over every process; app and Chromium signed in on the first view)');
for (const [name, value] of Object.entries(m)) {
  console.log(`${name.padEnd(18)} ${mb(value?.pssMb).padStart(10)}   ${value?.processes ?? '—'} processes`);
}
console.log(
  `ratios: a/b ${times(ratios.memoryVsFloor)} (sandboxed floor ${times(ratios.memoryVsSandboxedFloor)}), a/c ${times(ratios.memoryVsChromium)}`,
);

const p = payload;
console.log('\nUI payload                raw        gzip       brotli');
for (const [label, v] of [
  ['entry page', p.initial.page],
  ['  its inline CSS', p.initial.css],
  ['initial JS', p.initial.js],
  ['initial total', p.initial.total],
]) {
  console.log(`${label.padEnd(20)} ${kb(v.raw).padStart(10)} ${kb(v.gzip).padStart(10)} ${kb(v.brotli).padStart(10)}`);
}
for (const chunk of p.lazyChunks) {
  console.log(
    `  lazy ${chunk.file.padEnd(28).slice(0, 28)} ${kb(chunk.raw).padStart(9)} ${kb(chunk.gzip).padStart(10)} ${kb(chunk.brotli).padStart(10)}`,
  );
}
console.log(
  `embedded assets (Brotli) ${kb(p.embedded.brotliBytes)}; executable ${kb(p.executableBytes)} (${kb(p.strippedExecutableBytes)} stripped)`,
);

console.log('\nResponsiveness in Chromium (longest main-thread task)');
for (const [name, value] of Object.entries(responsiveness)) {
  console.log(`${name.padEnd(28)} ${typeof value === 'number' ? ms(value) : value}`);
}
if (Object.keys(startup.errors).length) console.log('\nfailed candidates:', startup.errors);

const out = join(REPO, build, 'bench');
mkdirSync(out, { recursive: true });
writeFileSync(
  join(out, 'results.json'),
  JSON.stringify({ date: new Date().toISOString(), startup, ratios, payload, responsiveness }, null, 2),
);
console.log(`\nwritten to ${join(out, 'results.json')}`);
