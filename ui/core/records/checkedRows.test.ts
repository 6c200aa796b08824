import { expect, it } from 'vitest';
import { toggleAllRows } from './checkedRows';

const rows = (...ids: string[]) => ids.map((id) => ({ id }));

it.each([
  ['checks the shown rows and keeps rows checked under another filter', ['a', 'b'], ['x'], ['x', 'a', 'b']],
  ['checks the rest of the shown rows', ['a', 'b'], ['a'], ['a', 'b']],
  ['unchecks only the shown rows when all were checked', ['a', 'b'], ['a', 'b', 'x'], ['x']],
  ['leaves the set alone for an empty list', [], ['x'], ['x']],
])('%s', (_, shown, checked, expected) => {
  const before = new Set(checked);
  expect([...toggleAllRows(rows(...shown), before)].sort()).toEqual([...expected].sort());
  expect([...before]).toEqual(checked);
});
