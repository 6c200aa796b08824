import { expect, it } from 'vitest';
import { pickCurrentBot } from './currentBot';

it('takes the active bot when it is listed, else the first, else none', () => {
  const list = [{ id: 'a' }, { id: 'b' }];
  expect(pickCurrentBot(list, 'b')).toBe(list[1]);
  expect(pickCurrentBot(list, 'gone')).toBe(list[0]);
  expect(pickCurrentBot(list, null)).toBe(list[0]);
  const none: { id: string }[] = [];
  expect(pickCurrentBot(none, 'a')).toBeUndefined();
  expect(pickCurrentBot<{ id: string }>(undefined, 'a')).toBeUndefined();
});
