import { useSyncExternalStore } from 'react';
import { reachability } from './connection';
import type { ConnectionState, Reachability } from './reachability';

/** The connection state, re-rendering on every change. */
export function useConnection(source: Reachability = reachability): ConnectionState {
  return useSyncExternalStore(
    (onChange) => source.subscribe(onChange),
    () => source.state,
  );
}
