/** How the audio tab chooses, names, times and colours recordings; no I/O here. */

export const MAX_CHOSEN_RECORDINGS = 10;
export const AUDIO_PICKER_ACCEPT = '.mp3,.wav,.m4a,.ogg,.flac,.webm';
export const AUDIO_ONLY_MESSAGE = 'Only audio files (MP3, WAV, M4A, OGG, FLAC, WEBM) are supported.';
export const DEFAULT_AUDIO_LANGUAGE = 'en-US';

/** Offered when the backend's list cannot be fetched. */
export const FALLBACK_AUDIO_LANGUAGES: readonly { code: string; name: string }[] = [
  { code: 'en-US', name: 'English (US)' },
  { code: 'es-ES', name: 'Spanish' },
  { code: 'fr-FR', name: 'French' },
  { code: 'de-DE', name: 'German' },
  { code: 'hi-IN', name: 'Hindi' },
];

const AUDIO_NAME = /\.(mp3|wav|m4a|ogg|flac|webm)$/i;

export function isAudioFile(file: { name: string; type: string }): boolean {
  return file.type.startsWith('audio/') || AUDIO_NAME.test(file.name);
}

/**
 * The chosen list after a pick: the audio files of the pick after those already
 * chosen, cut to the first ten; `dropped` when the pick held anything else.
 */
export function chooseRecordings<T extends { name: string; type: string }>(
  chosen: readonly T[],
  picked: readonly T[],
): { files: T[]; dropped: boolean } {
  const audio = picked.filter(isAudioFile);
  return { files: [...chosen, ...audio].slice(0, MAX_CHOSEN_RECORDINGS), dropped: audio.length < picked.length };
}

const TYPES_BY_EXTENSION: Record<string, string> = {
  mp3: 'audio/mpeg',
  wav: 'audio/wav',
  m4a: 'audio/mp4',
  ogg: 'audio/ogg',
  flac: 'audio/flac',
  webm: 'audio/webm',
};

/**
 * The type the upload declares and sends: the browser's own, or, when it names
 * none (some systems know no type for .flac or .m4a), the one of the extension,
 * so the storage check and the declaration agree.
 */
export function recordingContentType(file: { name: string; type: string }): string {
  if (file.type !== '') return file.type;
  const extension = /\.([a-z0-9]+)$/i.exec(file.name)?.[1]?.toLowerCase() ?? '';
  return TYPES_BY_EXTENSION[extension] ?? 'application/octet-stream';
}

/** Minutes and seconds, the seconds rounded first so 119.6 s reads 2:00 rather than 1:60. */
export function formatDuration(seconds: number | undefined): string {
  if (seconds === undefined || !Number.isFinite(seconds) || seconds <= 0) return '–';
  const total = Math.round(seconds);
  return `${Math.floor(total / 60)}:${String(total % 60).padStart(2, '0')}`;
}

export function recordingTitle(recording: { title?: string; fileName?: string }): string {
  const title = recording.title?.trim() ?? '';
  if (title !== '') return title;
  const fileName = recording.fileName?.trim() ?? '';
  return fileName !== '' ? fileName : 'Recording';
}

/** `tone` picks a shade of the colour that keeps 4.5:1 on the card in each theme (audio.css). */
export interface RecordingStatusLook {
  label: string;
  color: string;
  tone: 'uploading' | 'progress' | 'review' | 'trained' | 'failed' | 'other';
}

const STATUS_LOOKS: Record<string, RecordingStatusLook> = {
  UPLOADING: { label: 'Uploading', color: '#2970FF', tone: 'uploading' },
  TRANSCRIBING: { label: 'Transcribing', color: '#DC6803', tone: 'progress' },
  REVIEW: { label: 'Ready to review', color: '#7A5AF8', tone: 'review' },
  TRAINING: { label: 'Training', color: '#DC6803', tone: 'progress' },
  TRAINED: { label: 'Trained', color: '#039855', tone: 'trained' },
  FAILED: { label: 'Failed', color: '#D92D20', tone: 'failed' },
};

export function recordingStatusLook(status: string): RecordingStatusLook {
  return STATUS_LOOKS[status] ?? { label: status, color: '#667085', tone: 'other' };
}

const WORKING_STATUSES: ReadonlySet<string> = new Set(['UPLOADING', 'TRANSCRIBING', 'TRAINING']);
const POLL_MS = 5000;

export function recordingsPollInterval(recordings: readonly { status: string }[] | undefined): number | false {
  return recordings?.some((recording) => WORKING_STATUSES.has(recording.status)) === true ? POLL_MS : false;
}

/** "Added": month name and day in the system's language. */
export function addedDate(iso: string | undefined): string {
  if (iso === undefined || iso === '') return '–';
  const date = new Date(iso);
  if (Number.isNaN(date.getTime())) return '–';
  return date.toLocaleDateString(undefined, { month: 'short', day: 'numeric' });
}

/** The delete question around the bold title: what goes, and for a trained recording what stops. */
export function deleteSentenceTail(status: string): string {
  return ` and its transcript will be removed${status === 'TRAINED' ? ' — the bot will stop citing it' : ''}. This cannot be undone.`;
}

/** The text the review dialog starts from: the user's last edit, else what was heard. */
export function transcriptDraft(recording: {
  editedTranscript?: string;
  transcript?: string;
  rawTranscript?: string;
}): string {
  const versions = [recording.editedTranscript, recording.transcript, recording.rawTranscript];
  return versions.find((text) => text !== undefined && text !== '') ?? '';
}
