import { useCallback, useEffect, useSyncExternalStore } from 'react';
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
 * One update run per update service, outliving the banner: signing out unmounts
 * the banner while the host may still be downloading, and signing in again must
 * show that download rather than start a second one.
 */
class UpdateRun {
  state: UpdateState = { phase: 'idle' };
  private busy = false;
  private readonly listeners = new Set<() => void>();

  constructor(private readonly service: UpdateService) {}

  readonly subscribe = (listener: () => void) => {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  };

  private set(next: UpdateState) {
    this.state = next;
    for (const listener of this.listeners) listener();
  }

  /** Checks and, when a newer version is offered, downloads and installs it; one run at a time, none once ready. */
  async run() {
    if (this.busy || this.state.phase === 'ready') return;
    this.busy = true;
    try {
      let version: string | undefined;
      try {
        version = offeredVersion(await this.service.check());
      } catch {
        // A failed check is silent; the next run tries again.
        return;
      }
      if (version === undefined) return;
      const offered = version;
      this.set({ phase: 'downloading', version: offered });
      let tally: DownloadTally = { received: 0 };
      try {
        await this.service.downloadAndInstall((payload) => {
          const progress = readProgressEvent(payload);
          if (!progress) return;
          const next = tallyProgress(tally, progress);
          tally = next.tally;
          if (next.percent !== undefined) this.set({ phase: 'downloading', version: offered, percent: next.percent });
        });
        this.set({ phase: 'ready', version: offered });
      } catch {
        this.set({ phase: 'error' });
      }
    } finally {
      this.busy = false;
    }
  }
}

const runs = new WeakMap<UpdateService, UpdateRun>();

function updateRunFor(service: UpdateService): UpdateRun {
  let run = runs.get(service);
  if (!run) {
    run = new UpdateRun(service);
    runs.set(service, run);
  }
  return run;
}

/**
 * While `enabled` (signed in): checks at once and then every four hours, one
 * run at a time; a found update is downloaded and installed with progress.
 * A failed check changes nothing; a failed download or install is "error".
 */
export function useUpdates(enabled: boolean, service: UpdateService = desktopUpdateService) {
  const run = updateRunFor(service);
  const state = useSyncExternalStore(run.subscribe, () => run.state);

  useEffect(() => {
    if (!enabled) return undefined;
    void run.run();
    const timer = setInterval(() => void run.run(), UPDATE_CHECK_INTERVAL_MS);
    return () => {
      clearInterval(timer);
    };
  }, [enabled, run]);

  const restartNow = useCallback(() => {
    void service.relaunch().catch(() => undefined);
  }, [service]);

  return { state, restartNow };
}
