import { useEffect, useRef, useSyncExternalStore } from 'react';

const neverChanges = () => () => undefined;

/**
 * The sign-in screen is painted from the page's own markup before the app has
 * taken it over, so a user can type an address (or a password manager fill it)
 * before React holds the field. Once mounted, this adopts what the field shows
 * into state. `ready` is false only while the page's markup is being taken
 * over (the server snapshot), so the form keeps its submit button off until
 * then: a click before that would submit the bare form and reload the page.
 */
export function useTakeOverTypedValue(value: string, setValue: (typed: string) => void) {
  const inputRef = useRef<HTMLInputElement>(null);
  const ready = useSyncExternalStore(
    neverChanges,
    () => true,
    () => false,
  );
  const adopt = useRef({ value, setValue });
  useEffect(() => {
    const typed = inputRef.current?.value ?? '';
    if (typed !== '' && typed !== adopt.current.value) adopt.current.setValue(typed);
  }, []);
  return { inputRef, ready };
}
