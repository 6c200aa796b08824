import { describe, expect, it } from 'vitest';
import {
  cutDrivePath,
  DRIVE_ROOT,
  driveFileGlyph,
  driveImportOutcome,
  driveRows,
  driveSizeText,
  toggleDriveSelection,
} from './driveRules';

describe('drive rows', () => {
  it.each([
    [2048, '2 KB'],
    ['2048', '2 KB'],
    [' 2048 ', '2 KB'],
    [500, '1 KB'],
    ['1572864', '1.5 MB'],
    [1_048_576, '1.0 MB'],
    [0, ''],
    ['0', ''],
    ['12 KB', ''],
    ['', ''],
    [undefined, ''],
    [Number.NaN, ''],
  ])('shows a size of %j as %j', (size, text) => {
    expect(driveSizeText(size)).toBe(text);
  });

  it.each([
    ['application/pdf', '📕'],
    ['application/vnd.google-apps.spreadsheet', '📗'],
    ['application/vnd.ms-excel', '📗'],
    ['text/csv', '📗'],
    ['application/vnd.google-apps.presentation', '📙'],
    ['application/vnd.google-apps.document', '📘'],
    ['text/plain', '📘'],
  ])('marks %s with %s', (mimeType, glyph) => {
    expect(driveFileGlyph(mimeType)).toBe(glyph);
  });

  it('lists folders and importable files only', () => {
    const file = (id: string, mimeType: string, isFolder = false) => ({ id, name: id, mimeType, isFolder });
    const rows = driveRows([
      file('folder', 'application/vnd.google-apps.folder', true),
      file('photo', 'image/jpeg'),
      file('sheet', 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet'),
      file('video', 'video/mp4'),
      file('notes', 'text/plain'),
    ]);
    expect(rows.map((row) => row.id)).toEqual(['folder', 'sheet', 'notes']);
  });
});

describe('drive selection and path', () => {
  it('never takes an eleventh file, and frees a place when one is unchecked', () => {
    const ten = Array.from({ length: 10 }, (_, i) => `f${i}`);
    expect(toggleDriveSelection(ten, 'f10')).toEqual(ten);
    const nine = toggleDriveSelection(ten, 'f3');
    expect(nine).toHaveLength(9);
    expect(toggleDriveSelection(nine, 'f10')).toContain('f10');
  });

  it('cuts the path back to the chosen entry and never past the root', () => {
    const path = [DRIVE_ROOT, { id: 'a', name: 'Archive' }, { id: 'b', name: '2025' }];
    expect(cutDrivePath(path, 1)).toEqual(path.slice(0, 2));
    expect(cutDrivePath(path, 0)).toEqual([DRIVE_ROOT]);
    expect(cutDrivePath(path, -1)).toEqual([DRIVE_ROOT]);
  });
});

describe('import outcome', () => {
  it.each([
    [{ imported: 1, failed: 0, results: [] }, 'imported', 'Imported 1 file.'],
    [{ imported: 3, failed: 2, results: [] }, 'imported', 'Imported 3 files, 2 failed.'],
    [
      {
        imported: 0,
        failed: 2,
        results: [{ fileId: 'a' }, { fileId: 'b', error: 'Refused' }, { fileId: 'c', error: 'Later' }],
      },
      'failed',
      'Refused',
    ],
    [{ imported: 0, failed: 0, results: [] }, 'failed', 'No files were imported. Please try again.'],
  ])('reads %j as %s: %s', (result, kind, text) => {
    expect(driveImportOutcome(result)).toEqual({ kind, text });
  });
});
