import { failureText } from '../core/api/failureText';

export interface UploadProgress {
  /** 1-based position of the file being sent. */
  position: number;
  count: number;
  fileName: string;
}

export interface UploadOutcome {
  sent: number;
  /** The file that failed, with why; the files after it were not sent. */
  failure: { fileName: string; message: string; notSent: number } | null;
}

/**
 * Sends the files one after another, in order, and stops at the first
 * refusal: a rejected file usually means the rest would be refused the same way
 * (quota, session), and the user sees exactly which file to look at.
 */
export async function uploadInOrder(
  files: readonly File[],
  send: (file: File) => Promise<void>,
  onProgress: (progress: UploadProgress) => void,
): Promise<UploadOutcome> {
  for (const [index, file] of files.entries()) {
    onProgress({ position: index + 1, count: files.length, fileName: file.name });
    try {
      await send(file);
    } catch (error) {
      return {
        sent: index,
        failure: {
          fileName: file.name,
          message: failureText(error, 'Upload failed'),
          notSent: files.length - index - 1,
        },
      };
    }
  }
  return { sent: files.length, failure: null };
}

/** The red line after a failed upload: the server's words first, then which files did not go. */
export function uploadFailureText(failure: NonNullable<UploadOutcome['failure']>): string {
  const rest = failure.notSent > 0 ? `, nor the ${failure.notSent} file${failure.notSent > 1 ? 's' : ''} after it` : '';
  return `${failure.message} — ${failure.fileName} was not uploaded${rest}.`;
}

export function uploadProgressText(progress: UploadProgress): string {
  return `Uploading ${progress.position} of ${progress.count} — ${progress.fileName}…`;
}
