/** What the update banner shows; see useUpdates. */
export type UpdateState =
  | { phase: 'idle' }
  | { phase: 'downloading'; version: string; percent?: number }
  | { phase: 'ready'; version: string }
  | { phase: 'error' };

/** The check interval: four hours. */
export const UPDATE_CHECK_INTERVAL_MS = 4 * 60 * 60 * 1000;

/** A progress event of the host's updater ("updater:progress"). */
export type UpdateProgressEvent =
  { event: 'Started'; data: { contentLength?: number | null } } | { event: 'Progress'; data: { chunkLength: number } };

export interface DownloadTally {
  received: number;
  /** The announced size; undefined while none was announced. */
  total?: number;
}

/**
 * Adds one progress event to the tally; answers the new tally and the percent
 * to show (undefined while the size is unknown or zero).
 */
export function tallyProgress(
  tally: DownloadTally,
  progress: UpdateProgressEvent,
): { tally: DownloadTally; percent?: number } {
  if (progress.event === 'Started') {
    const length = progress.data.contentLength;
    return { tally: { received: tally.received, total: typeof length === 'number' ? length : undefined } };
  }
  const received = tally.received + progress.data.chunkLength;
  const next = { received, total: tally.total };
  if (!tally.total) return { tally: next };
  return { tally: next, percent: Math.min(100, Math.round((received * 100) / tally.total)) };
}

/** Reads an "updater:progress" payload; anything else is no event. */
export function readProgressEvent(payload: unknown): UpdateProgressEvent | undefined {
  if (typeof payload !== 'object' || payload === null) return undefined;
  const { event, data } = payload as { event?: unknown; data?: unknown };
  if (typeof data !== 'object' || data === null) return undefined;
  if (event === 'Started') {
    const length = (data as { contentLength?: unknown }).contentLength;
    return { event, data: { contentLength: typeof length === 'number' ? length : undefined } };
  }
  const chunk = (data as { chunkLength?: unknown }).chunkLength;
  if (event === 'Progress' && typeof chunk === 'number') return { event, data: { chunkLength: chunk } };
  return undefined;
}

/** The banner's text while downloading, or undefined when nothing is shown. */
export function downloadingText(state: UpdateState): string | undefined {
  if (state.phase !== 'downloading') return undefined;
  const tail = state.percent === undefined ? '…' : ` — ${String(state.percent)}%`;
  return `Downloading update ${state.version}${tail}`;
}
