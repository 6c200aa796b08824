import { describe, expect, it } from 'vitest';
import {
  acceptList,
  DEFAULT_ACCEPT,
  processingLabel,
  screenFiles,
  sizeInMegabytes,
  type UploadLimits,
} from './attachmentRules';

const MB = 1024 * 1024;
const pdf = (name: string, size = MB) => ({ name, type: 'application/pdf', size });
const open: UploadLimits = {
  allowedMimeTypes: ['application/pdf', 'text/plain'],
  canUploadMore: true,
  currentFileCount: 1,
  maxFiles: 5,
  maxFileSize: 10485760,
  hasEnoughCreditsForUpload: true,
  uploadCreditCost: 3,
};

describe('screenFiles', () => {
  it.each([
    {
      name: 'file limit first',
      limits: { ...open, canUploadMore: false, currentFileCount: 5, allowedMimeTypes: ['text/plain'] },
      file: pdf('a.pdf'),
      error: 'File limit reached (5/5 files on your plan).',
    },
    {
      name: 'type',
      limits: open,
      file: { name: 'photo.png', type: 'image/png', size: 1 },
      error: '"photo.png" is not a supported file type on your plan.',
    },
    {
      name: 'size before credits',
      limits: { ...open, hasEnoughCreditsForUpload: false },
      file: pdf('big.pdf', 12.6 * MB),
      error: '"big.pdf" exceeds your plan\'s 10MB file size limit.',
    },
    {
      name: 'credits',
      limits: { ...open, hasEnoughCreditsForUpload: false },
      file: pdf('a.pdf'),
      error: 'Not enough message credits — each upload costs 3 credits.',
    },
    {
      name: 'credits with no cost given',
      limits: { ...open, hasEnoughCreditsForUpload: false, uploadCreditCost: 0 },
      file: pdf('a.pdf'),
      error: 'Not enough message credits — each upload costs 2 credits.',
    },
    {
      name: 'no more uploads but none so far',
      limits: { ...open, canUploadMore: false, currentFileCount: 0 },
      file: pdf('a.pdf'),
      error: null,
    },
    {
      name: 'any type when none listed',
      limits: { ...open, allowedMimeTypes: [] },
      file: { name: 'x.bin', type: '', size: 1 },
      error: null,
    },
  ])('$name', ({ limits, file, error }) => {
    const result = screenFiles([file], limits);
    expect(result.error).toBe(error);
    expect(result.accepted).toEqual(error === null ? [file] : []);
  });

  it('keeps the good files of a drop and names the refused one', () => {
    const files = [pdf('one.pdf'), pdf('two.pdf', 12.6 * MB), pdf('three.pdf')];
    expect(screenFiles(files, open)).toEqual({
      accepted: [files[0], files[2]],
      error: '"two.pdf" exceeds your plan\'s 10MB file size limit.',
    });
  });

  it('reports the last refusal and accepts everything while limits are unknown', () => {
    const files = [{ name: 'a.png', type: 'image/png', size: 1 }, pdf('b.pdf', 20 * MB)];
    expect(screenFiles(files, open).error).toBe('"b.pdf" exceeds your plan\'s 10MB file size limit.');
    expect(screenFiles(files, undefined)).toEqual({ accepted: files, error: null });
  });
});

describe('acceptList', () => {
  it.each([
    [undefined, DEFAULT_ACCEPT],
    [{ allowedMimeTypes: [] }, DEFAULT_ACCEPT],
    [{ allowedMimeTypes: ['application/x-unknown'] }, DEFAULT_ACCEPT],
    [{ allowedMimeTypes: ['image/jpeg', 'application/pdf'] }, '.jpg,.jpeg,.pdf'],
  ])('%j', (limits, accept) => {
    expect(acceptList(limits)).toBe(accept);
  });
});

it('labels sizes and processing stages', () => {
  expect(sizeInMegabytes(12.6 * MB)).toBe('12.6 MB');
  expect(
    ['extracting', 'chunking', 'embedding', 'completed', 'failed', 'pending', 'queued'].map(processingLabel),
  ).toEqual([
    'Extracting text…',
    'Chunking document…',
    'Generating embeddings…',
    'Ready for chat',
    'Processing failed',
    'Processing…',
    'Processing…',
  ]);
});
