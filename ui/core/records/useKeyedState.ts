import { useState } from 'react';

/**
 * State that falls back to `initial` whenever `key` changes (another bot, another
 * range), without an effect and so without a render of the stale value.
 */
export function useKeyedState<T>(key: string, initial: T): [T, (next: T | ((previous: T) => T)) => void] {
  const [held, setHeld] = useState<{ key: string; value: T }>({ key, value: initial });
  const value = held.key === key ? held.value : initial;
  const set = (next: T | ((previous: T) => T)) => {
    setHeld((previous) => {
      const base = previous.key === key ? previous.value : initial;
      return { key, value: typeof next === 'function' ? (next as (previous: T) => T)(base) : next };
    });
  };
  return [value, set];
}
