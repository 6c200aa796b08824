import { beforeEach, describe, expect, it } from 'vitest';
import { notificationOn, setNotificationOn } from './notificationKinds';

const KEY = 'palvinor-notif-agent-replies';

describe('notification switches in storage', () => {
  beforeEach(() => {
    window.localStorage.clear();
  });

  it.each<[string | null, boolean]>([
    [null, true],
    ['off', false],
    ['on', true],
    ['OFF', true],
    ['', true],
  ])('stored %j reads as on=%s', (stored, on) => {
    if (stored !== null) window.localStorage.setItem(KEY, stored);
    expect(notificationOn('agent-replies')).toBe(on);
  });

  it('writes "off" when switched off and forgets the key when switched on', () => {
    setNotificationOn('agent-replies', false);
    expect(window.localStorage.getItem(KEY)).toBe('off');
    setNotificationOn('agent-replies', true);
    expect(window.localStorage.getItem(KEY)).toBeNull();
  });
});
