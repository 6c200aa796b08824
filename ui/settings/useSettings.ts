import { useState } from 'react';
import { NOTIFICATION_KINDS, notificationOn, setNotificationOn } from '../core/notifications/notificationKinds';

/** The notification switches, read from storage once and written on every change. */
export function useNotificationSwitches() {
  const [on, setOn] = useState<Record<string, boolean>>(() =>
    Object.fromEntries(NOTIFICATION_KINDS.map((kind) => [kind.key, notificationOn(kind.key)])),
  );
  const set = (key: string, value: boolean) => {
    setNotificationOn(key, value);
    setOn((current) => ({ ...current, [key]: value }));
  };
  return { kinds: NOTIFICATION_KINDS, on, set };
}

/** Whole minutes from the field; anything else (empty, negative, a fraction's rest) turns the lock off or rounds down. */
export function idleMinutesFrom(value: string | number): number {
  const minutes = typeof value === 'number' ? Math.floor(value) : Number.parseInt(value, 10);
  return Number.isFinite(minutes) && minutes > 0 ? minutes : 0;
}
