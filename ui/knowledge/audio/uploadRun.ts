import { failureText } from '../../core/api/failureText';
import { type AudioUploadTarget, StorageUploadError } from './api';

export interface RecordingUploadProgress {
  /** 0-based position of the file being sent. */
  index: number;
  count: number;
  fileName: string;
  sent: number;
  total: number;
}

export interface RecordingUploadSteps<F> {
  requestTargets: () => Promise<AudioUploadTarget[]>;
  put: (target: AudioUploadTarget, file: F, onProgress: (sent: number, total: number) => void) => Promise<void>;
  start: (target: AudioUploadTarget) => Promise<void>;
  onProgress: (progress: RecordingUploadProgress) => void;
}

export interface RecordingUploadOutcome {
  /** How many files went up and were started, from the first. */
  done: number;
  failure: string | null;
}

/**
 * One run of "Upload & Transcribe": one request for every file's address, then
 * per answer entry, in order, the file's bytes and its start call. The first
 * failure ends the run: the recordings after it are neither uploaded nor started.
 */
export async function uploadRecordings<F extends { name: string; size: number }>(
  files: readonly F[],
  steps: RecordingUploadSteps<F>,
): Promise<RecordingUploadOutcome> {
  let done = 0;
  try {
    const targets = await steps.requestTargets();
    for (const [index, target] of targets.entries()) {
      const file = files[index];
      if (file === undefined) break;
      const report = (sent: number, total: number) => {
        steps.onProgress({ index, count: targets.length, fileName: file.name, sent, total });
      };
      report(0, file.size);
      try {
        await steps.put(target, file, report);
      } catch (error) {
        if (error instanceof StorageUploadError) {
          return { done, failure: `Upload failed for ${file.name} (${error.status})` };
        }
        throw error;
      }
      await steps.start(target);
      done = index + 1;
    }
    return { done, failure: null };
  } catch (error) {
    return { done, failure: failureText(error, 'Upload failed') };
  }
}

/** The share of the whole run that is done, 0–100. */
export function uploadPercent(progress: RecordingUploadProgress): number {
  const part = progress.total > 0 ? Math.min(1, progress.sent / progress.total) : 0;
  return Math.round(((progress.index + part) / progress.count) * 100);
}
