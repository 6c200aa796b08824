// Every figure `make bench` reports beside its goal. A goal is an upper
// bound; figures without one are shown for reference. Nothing here fails a
// run: the machine's load decides too much of an absolute time.
const shown = {
  ms: (v) => `${v.toFixed(0)} ms`,
  mb: (v) => `${v.toFixed(1)} MB`,
  kb: (v) => `${v.toFixed(1)} KB`,
  x: (v) => `${v.toFixed(2)}×`,
};

/** One row: { figure, value, unit, goal } → { …, met } (met is null without a value or goal). */
export function judged({ figure, value, unit, goal = null }) {
  const known = typeof value === 'number' && Number.isFinite(value);
  return { figure, value: known ? value : null, unit, goal, met: known && goal !== null ? value <= goal : null };
}

export function printGoals(rows) {
  const width = Math.max(...rows.map((r) => r.figure.length));
  console.log(`\n${'Figure'.padEnd(width)}  ${'value'.padStart(10)}  ${'goal'.padStart(10)}`);
  for (const r of rows) {
    const value = r.value === null ? '—' : shown[r.unit](r.value);
    const goal = r.goal === null ? '' : `≤ ${shown[r.unit](r.goal)}`;
    const mark = r.met === null ? '' : r.met ? '  ok' : '  over';
    console.log(`${r.figure.padEnd(width)}  ${value.padStart(10)}  ${goal.padStart(10)}${mark}`);
  }
}
