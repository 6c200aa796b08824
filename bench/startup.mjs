// Start-up and memory of the app beside the floor (a bare WebKitGTK window on
// a custom scheme), measured interleaved in one run. Run inside
// scripts/desktop-session:  node bench/startup.mjs APP FLOOR [RUNS]
import { spawn } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, mkdirSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [app, floor, runsText = '5', outFile = 'build/bench/startup.json'] = process.argv.slice(2);
const runs = Number(runsText);
const REST_MS = 3000;

const now = () => performance.timeOrigin + performance.now();
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};

function descendants(root) {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(entry));
    } catch {
      /* the process ended meanwhile */
    }
  }
  const all = [root];
  for (let i = 0; i < all.length; i++) all.push(...(children.get(all[i]) ?? []));
  return all;
}

function pssKb(pids) {
  let total = 0;
  for (const pid of pids) {
    try {
      const match = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8').match(/^Pss:\s+(\d+) kB/m);
      if (match) total += Number(match[1]);
    } catch {
      /* gone or not readable */
    }
  }
  return total;
}

async function measure(binary, args, env) {
  const home = mkdtempSync(join(tmpdir(), 'palvinor-bench-'));
  const start = now();
  const child = spawn(binary, args, {
    env: { ...process.env, ...env, HOME: home, XDG_DATA_HOME: join(home, 'data'), XDG_CACHE_HOME: join(home, 'cache') },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  let stderr = '';
  const paint = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`${binary}: no first paint\n${stderr}`)), 30000);
    child.stderr.on('data', (chunk) => {
      stderr += chunk;
      const match = stderr.match(/first-paint-epoch-ms (-?[\d.]+)/);
      if (match) {
        clearTimeout(timer);
        resolve(Number(match[1]));
      }
    });
    child.on('exit', () => reject(new Error(`${binary} exited early\n${stderr}`)));
  });
  if (paint < 0) throw new Error(`${binary}: the page reported no paint`);
  await new Promise((resolve) => setTimeout(resolve, REST_MS));
  const pids = descendants(child.pid);
  const pss = pssKb(pids);
  for (const pid of pids.reverse()) {
    try {
      process.kill(pid, 'SIGKILL');
    } catch {
      /* already gone */
    }
  }
  await new Promise((resolve) => (child.exitCode !== null ? resolve() : child.on('exit', resolve)));
  rmSync(home, { recursive: true, force: true });
  return { startupMs: paint - start, pssMb: pss / 1024, processes: pids.length };
}

const candidates = {
  palvinor: () => measure(app, [], { PALVINOR_BENCH_FIRST_PAINT: '1' }),
  floor: () => measure(floor, ['--no-compositing'], {}),
};
const samples = { palvinor: [], floor: [] };
for (let i = 0; i < runs; i++) {
  for (const [name, run] of Object.entries(candidates)) samples[name].push(await run());
}

const summary = {};
for (const [name, list] of Object.entries(samples)) {
  summary[name] = {
    startupMs: median(list.map((s) => s.startupMs)),
    pssMb: median(list.map((s) => s.pssMb)),
    processes: median(list.map((s) => s.processes)),
    runs: list.length,
  };
}
const ratio = {
  startup: summary.palvinor.startupMs / summary.floor.startupMs,
  memory: summary.palvinor.pssMb / summary.floor.pssMb,
};

console.log(`start-up to first paint and memory at rest, medians of ${runs} interleaved runs`);
console.log('candidate   first paint (ms)   PSS (MB)   processes');
for (const [name, s] of Object.entries(summary)) {
  console.log(`${name.padEnd(11)} ${s.startupMs.toFixed(0).padStart(16)}   ${s.pssMb.toFixed(1).padStart(8)}   ${String(s.processes).padStart(9)}`);
}
console.log(`ratio palvinor/floor: start-up ${ratio.startup.toFixed(2)}, memory ${ratio.memory.toFixed(2)}`);
mkdirSync(join(outFile, '..'), { recursive: true });
writeFileSync(outFile, JSON.stringify({ summary, ratio, samples }, null, 2));
