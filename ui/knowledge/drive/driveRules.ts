import { formatFileSize } from '../sourceRules';
import type { DriveFile, DriveImportResult } from './api';

/** Files of other types are never listed; folders always are. */
const IMPORTABLE_TYPES: ReadonlySet<string> = new Set([
  'application/pdf',
  'application/vnd.google-apps.document',
  'application/vnd.google-apps.spreadsheet',
  'application/vnd.google-apps.presentation',
  'application/msword',
  'application/vnd.openxmlformats-officedocument.wordprocessingml.document',
  'application/vnd.ms-excel',
  'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet',
  'text/csv',
  'text/plain',
]);

export const MAX_DRIVE_SELECTION = 10;

export function driveRows(files: readonly DriveFile[]): DriveFile[] {
  return files.filter((file) => file.isFolder || IMPORTABLE_TYPES.has(file.mimeType));
}

export function driveFileGlyph(mimeType: string): string {
  const type = mimeType.toLowerCase();
  if (type.includes('pdf')) return '📕';
  if (type.includes('spreadsheet') || type.includes('excel') || type === 'text/csv') return '📗';
  if (type.includes('presentation')) return '📙';
  return '📘';
}

/** Drive sends sizes as numbers or as digits in text; nothing shows for 0 or anything unreadable. */
export function driveSizeText(size: number | string | undefined): string {
  const bytes = typeof size === 'string' && /^\d+$/.test(size.trim()) ? Number(size) : size;
  if (typeof bytes !== 'number' || !Number.isFinite(bytes) || bytes <= 0) return '';
  return formatFileSize(bytes);
}

/** Checks or unchecks one file; an eleventh is never added. */
export function toggleDriveSelection(selected: readonly string[], id: string): string[] {
  if (selected.includes(id)) return selected.filter((each) => each !== id);
  if (selected.length >= MAX_DRIVE_SELECTION) return [...selected];
  return [...selected, id];
}

export interface DriveCrumb {
  id: string | null;
  name: string;
}

export const DRIVE_ROOT: DriveCrumb = { id: null, name: 'My Drive' };

/** The path back to the entry at `index`, which becomes the last. */
export function cutDrivePath(path: readonly DriveCrumb[], index: number): DriveCrumb[] {
  return path.slice(0, Math.max(1, index + 1));
}

export type DriveImportOutcome = { kind: 'imported'; text: string } | { kind: 'failed'; text: string };

export function driveImportOutcome(result: DriveImportResult): DriveImportOutcome {
  if (result.imported > 0) {
    const files = `${result.imported} file${result.imported > 1 ? 's' : ''}`;
    const failed = result.failed > 0 ? `, ${result.failed} failed` : '';
    return { kind: 'imported', text: `Imported ${files}${failed}.` };
  }
  const firstError = result.results.find((entry) => entry.error !== undefined && entry.error !== '')?.error;
  return { kind: 'failed', text: firstError ?? 'No files were imported. Please try again.' };
}

export function selectionFooter(count: number): string {
  return `${count} of ${MAX_DRIVE_SELECTION} selected`;
}
