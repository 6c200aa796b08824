import { describe, expect, it, vi } from 'vitest';
import { uploadFailureText, uploadInOrder } from './uploadQueue';

const files = ['a.pdf', 'b.docx', 'c.csv', 'd.md'].map((name) => new File(['x'], name));

describe('uploadInOrder', () => {
  it('sends every file in order and reports each before it goes', async () => {
    const sent: string[] = [];
    const progress = vi.fn();
    const outcome = await uploadInOrder(
      files,
      (file) => {
        sent.push(file.name);
        return Promise.resolve();
      },
      progress,
    );
    expect(sent).toEqual(['a.pdf', 'b.docx', 'c.csv', 'd.md']);
    expect(progress.mock.calls.map(([p]) => p as unknown)).toEqual([
      { position: 1, count: 4, fileName: 'a.pdf' },
      { position: 2, count: 4, fileName: 'b.docx' },
      { position: 3, count: 4, fileName: 'c.csv' },
      { position: 4, count: 4, fileName: 'd.md' },
    ]);
    expect(outcome).toEqual({ sent: 4, failure: null });
  });

  it.each([
    [new Error('Quota exceeded'), 'Quota exceeded'],
    [new Error(''), 'Upload failed'],
  ])('stops at the first refusal and names the file (%j)', async (refusal, message) => {
    const sent: string[] = [];
    const outcome = await uploadInOrder(
      files,
      (file) => {
        sent.push(file.name);
        return file.name === 'b.docx' ? Promise.reject(refusal) : Promise.resolve();
      },
      () => undefined,
    );
    expect(sent).toEqual(['a.pdf', 'b.docx']);
    expect(outcome).toEqual({ sent: 1, failure: { fileName: 'b.docx', message, notSent: 2 } });
  });
});

describe('uploadFailureText', () => {
  it.each([
    [0, 'Quota exceeded — d.md was not uploaded.'],
    [1, 'Quota exceeded — d.md was not uploaded, nor the 1 file after it.'],
    [3, 'Quota exceeded — d.md was not uploaded, nor the 3 files after it.'],
  ])('counts %i files left behind', (notSent, text) => {
    expect(uploadFailureText({ fileName: 'd.md', message: 'Quota exceeded', notSent })).toBe(text);
  });
});
