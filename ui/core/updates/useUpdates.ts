import { useCallback, useEffect, useRef, useState } from 'react';
import { relaunch, updater } from '../desktop';
import {
  readProgressEvent,
  tallyProgress,
  UPDATE_CHECK_INTERVAL_MS,
  type DownloadTally,
  type UpdateState,
} from './updateState';

/** The host's update and process services, as the hook needs them. */
export interface UpdateService {
  /** null when there is no newer version, else at least its `version`. */
  check(): Promise<unknown>;
  downloadAndInstall(onProgress: (progress: unknown) => void): Promise<void>;
  relaunch(): Promise<void>;
}

const desktopUpdateService: UpdateService = {
  check: () => updater.check(),
  downloadAndInstall: (onProgress) => updater.downloadAndInstall(onProgress),
  relaunch,
};

function offeredVersion(update: unknown): string | undefined {
  if (typeof update !== 'object' || update === null) return undefined;
  const version = (update as { version?: unknown }).version;
  return typeof version === 'string' && version !== '' ? version : undefined;
}

/**
 * While `enabled` (signed in): checks at once and then every four hours, one
 * run at a time; a found update is downloaded and installed with progress.
 * A failed check changes nothing; a failed download or install is "error".
 */
export function useUpdates(enabled: boolean, service: UpdateService = desktopUpdateService) {
  const [state, setState] = useState<UpdateState>({ phase: 'idle' });
  const running = useRef(false);

  useEffect(() => {
    if (!enabled) return undefined;
    const run = async () => {
      if (running.current) return;
      running.current = true;
      try {
        let version: string | undefined;
        try {
          version = offeredVersion(await service.check());
        } catch {
          // A failed check is silent; the next run tries again.
          return;
        }
        if (version === undefined) return;
        const offered = version;
        setState({ phase: 'downloading', version: offered });
        let tally: DownloadTally = { received: 0 };
        try {
          await service.downloadAndInstall((payload) => {
            const progress = readProgressEvent(payload);
            if (!progress) return;
            const next = tallyProgress(tally, progress);
            tally = next.tally;
            if (next.percent !== undefined) setState({ phase: 'downloading', version: offered, percent: next.percent });
          });
          setState({ phase: 'ready', version: offered });
        } catch {
          setState({ phase: 'error' });
        }
      } finally {
        running.current = false;
      }
    };
    void run();
    const timer = setInterval(() => void run(), UPDATE_CHECK_INTERVAL_MS);
    return () => {
      clearInterval(timer);
    };
  }, [enabled, service]);

  const restartNow = useCallback(() => {
    void service.relaunch().catch(() => undefined);
  }, [service]);

  return { state, restartNow };
}
