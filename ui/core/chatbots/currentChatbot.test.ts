import { expect, it } from 'vitest';
import { pickCurrentChatbot } from './currentBot';

it('takes the active bot when it is listed, else the first, else none', () => {
  const list = [{ id: 'a' }, { id: 'b' }];
  expect(pickCurrentChatbot(list, 'b')).toBe(list[1]);
  expect(pickCurrentChatbot(list, 'gone')).toBe(list[0]);
  expect(pickCurrentChatbot(list, null)).toBe(list[0]);
  const none: { id: string }[] = [];
  expect(pickCurrentChatbot(none, 'a')).toBeUndefined();
  expect(pickCurrentChatbot<{ id: string }>(undefined, 'a')).toBeUndefined();
});
