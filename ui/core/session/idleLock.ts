export const IDLE_LOCK_KEY = 'palvinor-idle-lock-minutes';

/** Whole minutes without input before signing out; 0 means the lock is off. */
export function readIdleMinutes(storage: Pick<Storage, 'getItem'> = window.localStorage): number {
  const minutes = Number.parseInt(storage.getItem(IDLE_LOCK_KEY) ?? '', 10);
  return Number.isFinite(minutes) && minutes > 0 ? minutes : 0;
}
