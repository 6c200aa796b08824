import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { UPDATE_CHECK_INTERVAL_MS } from './updateState';
import { useUpdates, type UpdateService } from './useUpdates';

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

function fakeService() {
  return {
    check: vi.fn<UpdateService['check']>(() => Promise.resolve(null)),
    downloadAndInstall: vi.fn<UpdateService['downloadAndInstall']>(() => Promise.resolve()),
    relaunch: vi.fn<UpdateService['relaunch']>(() => Promise.resolve()),
  };
}

describe('useUpdates', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it('checks nothing while signed out, at once on sign-in, then every four hours', async () => {
    const service = fakeService();
    const { rerender } = renderHook(({ enabled }) => useUpdates(enabled, service), {
      initialProps: { enabled: false },
    });
    await act(() => vi.advanceTimersByTimeAsync(UPDATE_CHECK_INTERVAL_MS * 2));
    expect(service.check).not.toHaveBeenCalled();

    rerender({ enabled: true });
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(service.check).toHaveBeenCalledTimes(1);
    await act(() => vi.advanceTimersByTimeAsync(UPDATE_CHECK_INTERVAL_MS - 1));
    expect(service.check).toHaveBeenCalledTimes(1);
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(service.check).toHaveBeenCalledTimes(2);

    // Signing out stops the timer; signing in again checks at once.
    rerender({ enabled: false });
    await act(() => vi.advanceTimersByTimeAsync(UPDATE_CHECK_INTERVAL_MS * 3));
    expect(service.check).toHaveBeenCalledTimes(2);
    rerender({ enabled: true });
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(service.check).toHaveBeenCalledTimes(3);
  });

  it('downloads with progress, ends ready, and a timer firing meanwhile starts nothing', async () => {
    const install = deferred<undefined>();
    let report: (progress: unknown) => void = () => undefined;
    const service = fakeService();
    service.check.mockImplementation(() => Promise.resolve({ version: '1.0.3' }));
    service.downloadAndInstall.mockImplementation((onProgress) => {
      report = onProgress;
      return install.promise;
    });
    const { result } = renderHook(() => useUpdates(true, service));
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(result.current.state).toEqual({ phase: 'downloading', version: '1.0.3' });

    act(() => {
      report({ event: 'Started', data: { contentLength: 200 } });
      report({ event: 'Progress', data: { chunkLength: 50 } });
    });
    expect(result.current.state).toEqual({ phase: 'downloading', version: '1.0.3', percent: 25 });

    await act(() => vi.advanceTimersByTimeAsync(UPDATE_CHECK_INTERVAL_MS));
    expect(service.check).toHaveBeenCalledTimes(1);

    await act(async () => {
      install.resolve(undefined);
      await install.promise;
    });
    expect(result.current.state).toEqual({ phase: 'ready', version: '1.0.3' });
    act(() => {
      result.current.restartNow();
    });
    expect(service.relaunch).toHaveBeenCalledTimes(1);
  });

  it('a failed check changes nothing; a failed install is an error', async () => {
    const service = fakeService();
    service.check.mockImplementation(() => Promise.reject(new Error('offline')));
    const { result } = renderHook(() => useUpdates(true, service));
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(result.current.state).toEqual({ phase: 'idle' });

    service.check.mockImplementation(() => Promise.resolve({ version: '1.0.3' }));
    service.downloadAndInstall.mockImplementation(() =>
      // eslint-disable-next-line @typescript-eslint/prefer-promise-reject-errors -- the bridge rejects with strings
      Promise.reject('updater: signature: the signature does not match the download'),
    );
    await act(() => vi.advanceTimersByTimeAsync(UPDATE_CHECK_INTERVAL_MS));
    expect(result.current.state).toEqual({ phase: 'error' });
  });
});

it('shows a download still running after a sign-out and sign-in instead of starting a second one', async () => {
  vi.useFakeTimers();
  const install = deferred<undefined>();
  const service = fakeService();
  service.check.mockImplementation(() => Promise.resolve({ version: '1.0.3' }));
  service.downloadAndInstall.mockImplementation(() => install.promise);
  // Signing out unmounts the banner, so the hook itself goes away.
  const first = renderHook(() => useUpdates(true, service));
  await act(() => vi.advanceTimersByTimeAsync(0));
  first.unmount();

  const second = renderHook(() => useUpdates(true, service));
  await act(() => vi.advanceTimersByTimeAsync(0));
  expect(second.result.current.state).toEqual({ phase: 'downloading', version: '1.0.3' });
  expect(service.downloadAndInstall).toHaveBeenCalledTimes(1);
  await act(async () => {
    install.resolve(undefined);
    await install.promise;
  });
  expect(second.result.current.state).toEqual({ phase: 'ready', version: '1.0.3' });
  await act(() => vi.advanceTimersByTimeAsync(UPDATE_CHECK_INTERVAL_MS));
  expect(service.check).toHaveBeenCalledTimes(1);
  vi.useRealTimers();
});
