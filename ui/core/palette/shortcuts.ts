export type ShortcutAction = 'palette' | 'newChat' | 'toggleTheme';

/** What the settings view lists, in order; the same keys are bound by `shortcutFor`. */
export const SHORTCUTS: readonly { label: string; keys: string; action: ShortcutAction }[] = [
  { label: 'Ask from anywhere', keys: 'Ctrl K', action: 'palette' },
  { label: 'New conversation', keys: 'Ctrl N', action: 'newChat' },
  { label: 'Toggle theme', keys: 'Ctrl Shift L', action: 'toggleTheme' },
];

type KeyEventLike = Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'metaKey' | 'shiftKey' | 'altKey' | 'repeat'>;

/**
 * The action a key press asks for. Ctrl (or Cmd on a Mac keyboard) with the
 * letter, Shift only where the list says it; Alt never, so AltGr characters of
 * other layouts typed in a text field are not taken.
 */
export function shortcutFor(event: KeyEventLike): ShortcutAction | null {
  if (!(event.ctrlKey || event.metaKey) || event.altKey || event.repeat) return null;
  const key = event.key.toLowerCase();
  if (key === 'k' && !event.shiftKey) return 'palette';
  if (key === 'n' && !event.shiftKey) return 'newChat';
  if (key === 'l' && event.shiftKey) return 'toggleTheme';
  return null;
}
