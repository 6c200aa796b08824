import { describe, expect, it, vi } from 'vitest';
import { installFakeBridge, postedOps } from '../test/fakeBridge';
import { NOT_IN_DESKTOP_SHELL, appWindow, errorText, invoke, listen, openUrl, updater } from './desktop';

describe('errorText', () => {
  it.each([
    ['a native string', 'keychain read: no such item', 'keychain read: no such item'],
    ['an Error', new Error('network: connection refused'), 'network: connection refused'],
    ['an error-like object', { message: 'SESSION_EXPIRED' }, 'SESSION_EXPIRED'],
    ['a number', 401, '401'],
    ['a plain object', { code: 7 }, '{"code":7}'],
    ['null', null, 'unknown error'],
    ['undefined', undefined, 'unknown error'],
  ])('turns %s into text', (_, error, text) => {
    expect(errorText(error)).toBe(text);
  });
});

describe('outside the desktop shell', () => {
  it('rejects commands with a plain string', async () => {
    await expect(invoke('has_session')).rejects.toBe(NOT_IN_DESKTOP_SHELL);
  });

  it('makes the window operations harmless no-ops', async () => {
    const close = vi.spyOn(window, 'close');
    await expect(
      Promise.all([appWindow.minimize(), appWindow.toggleMaximize(), appWindow.close(), appWindow.startDragging()]),
    ).resolves.toEqual([undefined, undefined, undefined, undefined]);
    expect(close).not.toHaveBeenCalled();
  });

  it('answers isFocused from the document and listens to nothing', async () => {
    vi.spyOn(document, 'hasFocus').mockReturnValue(true);
    await expect(appWindow.isFocused()).resolves.toBe(true);
    const handler = vi.fn();
    expect(() => {
      listen('billing:return', handler)();
    }).not.toThrow();
  });

  it('opens links in a new tab without opener', async () => {
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    await openUrl('https://palvinor.com/terms-condition');
    expect(open).toHaveBeenCalledWith('https://palvinor.com/terms-condition', '_blank', 'noopener,noreferrer');
  });
});

describe('inside the desktop shell', () => {
  it('posts commands and hands back their results', async () => {
    const { post } = installFakeBridge(() => 'access-token');
    await expect(invoke('verify_otp', { email: 'a@b.co', otp: '123456' })).resolves.toBe('access-token');
    expect(post).toHaveBeenCalledWith({ kind: 'invoke', cmd: 'verify_otp', args: { email: 'a@b.co', otp: '123456' } });
  });

  it.each([
    ['an Error', new Error('keychain: locked collection')],
    ['a bare string', 'keychain: locked collection'],
  ])('rejects with the native text when the host rejects with %s', async (_, rejection) => {
    installFakeBridge(() => {
      // eslint-disable-next-line @typescript-eslint/only-throw-error -- a host may reject with anything
      throw rejection;
    });
    await expect(invoke('has_session')).rejects.toBe('keychain: locked collection');
  });

  it('sends the window operations as shell messages and swallows their failures', async () => {
    const { post } = installFakeBridge((message) => {
      if (message.op === 'window.close') throw new Error('no window');
      return message.op === 'window.isFocused' ? true : null;
    });
    await appWindow.minimize();
    await appWindow.toggleMaximize();
    await appWindow.startDragging();
    await expect(appWindow.close()).resolves.toBeUndefined();
    await expect(appWindow.isFocused()).resolves.toBe(true);
    expect(postedOps(post)).toEqual([
      'window.minimize',
      'window.toggleMaximize',
      'window.startDragging',
      'window.close',
      'window.isFocused',
    ]);
    expect(post).toHaveBeenCalledWith({ kind: 'shell', op: 'window.minimize', args: {} });
  });

  it('delivers native events until unlistened', () => {
    const { emit } = installFakeBridge();
    const handler = vi.fn();
    const unlisten = listen('deep-link:conversation', handler);
    emit('deep-link:conversation', '0123456789abcdef01234567');
    unlisten();
    emit('deep-link:conversation', 'ffffffffffffffffffffffff');
    expect(handler.mock.calls).toEqual([['0123456789abcdef01234567']]);
  });

  it('reports update progress only while installing, even when it fails', async () => {
    const fake = installFakeBridge((message) => {
      if (message.op !== 'updater.downloadAndInstall') return null;
      fake.emit('updater:progress', { downloaded: 10, total: 100 });
      throw new Error('signature mismatch');
    });
    const onProgress = vi.fn();
    await expect(updater.downloadAndInstall(onProgress)).rejects.toBe('signature mismatch');
    fake.emit('updater:progress', { downloaded: 20, total: 100 });
    expect(onProgress.mock.calls).toEqual([[{ downloaded: 10, total: 100 }]]);
  });
});
