// `make bench`: start-up, memory, payload, responsiveness and lists at real
// data volumes, printed as tables and, at the end, every figure beside its
// goal; all of it is written to build/bench/results.json. Runs inside
// scripts/desktop-session with the sandbox (demo data and the large account)
// and the UI preview up.
//   node bench/run.mjs BUILD_DIR [RUNS]
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { REPO, SANDBOX_URL, SIGN_IN_CODE, UI_URL, startPreview, startSandbox } from '../e2e/lib/services.mjs';
import { judged, printGoals } from './lib/goals.mjs';
import { benchLists } from './lists.mjs';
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
const sandbox = await startSandbox(['--seed', 'large']);
const largeSeedMs = Number(sandbox.output().match(/large seed \(.*\) ready in (\d+) ms/)?.[1] ?? NaN);
const preview = await startPreview();
let startup;
let responsiveness;
let lists;
try {
  startup = await benchStartup({ repo: REPO, build, runs, sandboxUrl: SANDBOX_URL, uiUrl: UI_URL, code: SIGN_IN_CODE });
  responsiveness = await benchResponsiveness({ repo: REPO, uiUrl: UI_URL, code: SIGN_IN_CODE });
  lists = await benchLists({ repo: REPO, build, sandboxUrl: SANDBOX_URL, code: SIGN_IN_CODE });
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
  frameVsSandboxedFloor: ratio(s.palvinor.frame, s.floor.sandboxedPage),
  memoryVsFloor: ratio(m.palvinor?.pssMb, m.floor?.pssMb),
  memoryVsSandboxedFloor: ratio(m.palvinor?.pssMb, m.floorSandboxed?.pssMb),
  memoryVsChromium: ratio(m.palvinor?.pssMb, m.chromium?.pssMb),
};

console.log(`\nStart-up to first paint (medians of ${runs} interleaved cold starts)`);
console.log('candidate          sign-in screen   sign-in ready   signed-in frame');
const row = (name, a, b, c) =>
  console.log(`${name.padEnd(18)} ${a.padStart(14)}   ${b.padStart(13)}   ${c.padStart(15)}`);
row('palvinor', ms(s.palvinor.signIn), ms(s.palvinor.signInReady), ms(s.palvinor.frame));
row('floor (one line)', ms(s.floor.page), '—', '—');
row('floor, sandboxed', ms(s.floor.sandboxedPage), '—', '—');
row('chromium --app', ms(s.chromium.signIn), ms(s.chromium.signInReady), 'n/a');
const n = startup.navigationStartMs;
console.log(
  `process start → navigation start: palvinor ${ms(n.palvinor)}, floor ${ms(n.floor)}, chromium ${ms(n.chromium)}`,
);
console.log(
  `ratios: sign-in a/b ${times(ratios.signInVsFloor)} (sandboxed floor ${times(ratios.signInVsSandboxedFloor)}), a/c ${times(ratios.signInVsChromium)}; ready a/c ${times(ratios.signInReadyVsChromium)}; frame a/b ${times(ratios.frameVsFloor)} (sandboxed floor ${times(ratios.frameVsSandboxedFloor)})`,
);
console.log('\nSigned-in frame, where the time goes (medians; stretches add up to the frame)');
for (const [stretch, value] of Object.entries(startup.frameBreakdownMs)) {
  console.log(`  ${stretch.padEnd(58)} ${ms(value).padStart(8)}`);
}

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
console.log(`\nLists of the large account in the real app (sandbox seeded in ${ms(largeSeedMs)})`);
console.log('view                               answer→rows   rows   longest frame gap   memory added');
for (const [name, v] of Object.entries(lists.views)) {
  console.log(
    `${name.padEnd(34)} ${ms(v.answerToPaintMs).padStart(11)} ${String(v.rowsShown).padStart(6)}   ${ms(v.longestGapMs).padStart(17)}   ${mb(v.addedMb).padStart(12)}`,
  );
}
console.log(
  'sandbox answers:',
  Object.entries(lists.sandboxAnswerMs)
    .map(([k, v]) => `${k} ${ms(v)}`)
    .join(', '),
);
if (Object.keys(startup.errors).length) console.log('\nfailed candidates:', startup.errors);
if (Object.keys(lists.errors).length) console.log('\nfailed lists:', lists.errors);

const goals = [
  judged({ figure: 'sign-in screen / floor', value: ratios.signInVsFloor, unit: 'x', goal: 1.25 }),
  judged({ figure: 'sign-in screen / chromium', value: ratios.signInVsChromium, unit: 'x', goal: 0.7 }),
  judged({ figure: 'signed-in frame / sandboxed floor', value: ratios.frameVsSandboxedFloor, unit: 'x', goal: 1.6 }),
  judged({ figure: 'memory at rest / floor', value: ratios.memoryVsFloor, unit: 'x', goal: 1.3 }),
  judged({ figure: 'initial payload (Brotli)', value: p.initial.total.brotli / 1024, unit: 'kb', goal: 150 }),
  judged({ figure: 'large seed at sandbox start', value: largeSeedMs, unit: 'ms' }),
  ...Object.entries(lists.views).flatMap(([name, v]) => [
    judged({ figure: `${name}: answer → first rows painted`, value: v.answerToPaintMs, unit: 'ms', goal: 300 }),
    judged({ figure: `${name}: longest frame gap scrolling to the end`, value: v.longestGapMs, unit: 'ms', goal: 50 }),
    judged({ figure: `${name}: memory over the signed-in rest`, value: v.addedMb, unit: 'mb', goal: 60 }),
  ]),
];
console.log('\nEvery figure beside its goal (medians; a machine under load moves the absolute times)');
printGoals(goals);

const out = join(REPO, build, 'bench');
mkdirSync(out, { recursive: true });
writeFileSync(
  join(out, 'results.json'),
  JSON.stringify(
    { date: new Date().toISOString(), goals, startup, ratios, payload, responsiveness, largeSeedMs, lists },
    null,
    2,
  ),
);
console.log(`\nwritten to ${join(out, 'results.json')}`);
