/** Desktop notifications the user can switch off one kind at a time. */
export interface NotificationKind {
  key: string;
  name: string;
  explanation: string;
}

export const NOTIFICATION_KINDS: readonly NotificationKind[] = [
  {
    key: 'agent-replies',
    name: 'Agent replies',
    explanation: 'Native notification when an agent replies while the window is unfocused',
  },
];

export const notificationStorageKey = (key: string) => `palvinor-notif-${key}`;

type WritableStorage = Pick<Storage, 'getItem' | 'setItem' | 'removeItem'>;

/** On unless stored as exactly "off"; unreadable storage counts as on. */
export function notificationOn(key: string, storage: Pick<Storage, 'getItem'> = window.localStorage): boolean {
  try {
    return storage.getItem(notificationStorageKey(key)) !== 'off';
  } catch {
    return true;
  }
}

/** On is the default, so turning a kind on forgets the key rather than storing "on". */
export function setNotificationOn(key: string, on: boolean, storage: WritableStorage = window.localStorage): void {
  try {
    if (on) storage.removeItem(notificationStorageKey(key));
    else storage.setItem(notificationStorageKey(key), 'off');
  } catch {
    // Without storage the switch cannot be kept; notifications stay as they were.
  }
}
