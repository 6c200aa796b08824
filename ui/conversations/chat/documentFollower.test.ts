import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../../core/api/ApiError';
import { backoffDelay, followDocument, type DocumentStatus } from './documentFollower';

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

function follow(fetchStatus: () => Promise<DocumentStatus>) {
  const callbacks = { fetchStatus: vi.fn(fetchStatus), onUpdate: vi.fn(), onDropped: vi.fn(), onFailed: vi.fn() };
  const stop = followDocument(callbacks);
  return { ...callbacks, stop };
}

describe('followDocument', () => {
  it('polls every second through the stages and stops when completed', async () => {
    const answers: DocumentStatus[] = [
      { processingStatus: 'extracting', processingProgress: 10 },
      { processingStatus: 'embedding', processingProgress: 70 },
      { processingStatus: 'completed' },
    ];
    const f = follow(() => Promise.resolve(answers.shift() ?? { processingStatus: 'completed' }));
    await vi.advanceTimersByTimeAsync(0);
    await vi.advanceTimersByTimeAsync(999);
    expect(f.fetchStatus).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(1);
    await vi.advanceTimersByTimeAsync(1000);
    expect(f.onUpdate.mock.calls.map((call: unknown[]) => call[0])).toEqual([
      { status: 'extracting', progress: 10 },
      { status: 'embedding', progress: 70 },
      { status: 'completed', progress: 100 },
    ]);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(f.fetchStatus).toHaveBeenCalledTimes(3);
  });

  it('keeps the last progress for a failed document and reports the failure', async () => {
    const answers: DocumentStatus[] = [
      { processingStatus: 'chunking', processingProgress: 40 },
      { processingStatus: 'failed', processingProgress: 0 },
    ];
    const f = follow(() => Promise.resolve(answers.shift() ?? { processingStatus: 'failed' }));
    await vi.advanceTimersByTimeAsync(1000);
    expect(f.onUpdate).toHaveBeenLastCalledWith({ status: 'failed', progress: 40 });
    expect(f.onFailed).toHaveBeenCalledTimes(1);
  });

  it('backs off after consecutive errors up to five seconds, and resets on an answer', async () => {
    let failures = 6;
    const times: number[] = [];
    follow(() => {
      times.push(Date.now());
      return failures-- > 0
        ? Promise.reject(new Error('offline'))
        : Promise.resolve({ processingStatus: 'extracting' });
    });
    await vi.advanceTimersByTimeAsync(60_000);
    const gaps = times.slice(1, 9).map((t, i) => t - (times[i] ?? 0));
    // 2 s after the first error, 4 s after the second, then capped at 5 s; 1 s again after an answer.
    expect(gaps).toEqual([2000, 4000, 5000, 5000, 5000, 5000, 1000, 1000]);
    expect(backoffDelay(1)).toBe(2000);
    expect(backoffDelay(5)).toBe(5000);
  });

  it('does not count 401, 403 and 404 as errors and gives up after 300 attempts', async () => {
    const f = follow(() => Promise.reject(new ApiError('Not found', 404)));
    await vi.advanceTimersByTimeAsync(299_000);
    expect(f.onDropped).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1_000);
    expect(f.onDropped).toHaveBeenCalledTimes(1);
    expect(f.fetchStatus).toHaveBeenCalledTimes(300);
  });

  it('gives up after 30 consecutive errors', async () => {
    const f = follow(() => Promise.reject(new ApiError('Bad gateway', 502)));
    await vi.advanceTimersByTimeAsync(200_000);
    expect(f.fetchStatus).toHaveBeenCalledTimes(30);
    expect(f.onDropped).toHaveBeenCalledTimes(1);
  });

  it('stops polling when stopped', async () => {
    const f = follow(() => Promise.resolve({ processingStatus: 'pending' }));
    await vi.advanceTimersByTimeAsync(0);
    f.stop();
    await vi.advanceTimersByTimeAsync(10_000);
    expect(f.fetchStatus).toHaveBeenCalledTimes(1);
  });
});
