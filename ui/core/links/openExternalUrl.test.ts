import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge } from '../../test/fakeBridge';
import { openExternalUrl } from './openExternalUrl';

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('openExternalUrl', () => {
  it.each(['mailto:someone@example.com', 'file:///etc/passwd', 'javascript:alert(1)', 'not a url', ''])(
    'refuses %j and opens nothing',
    (text) => {
      const { post } = installFakeBridge();
      const open = vi.spyOn(window, 'open').mockReturnValue(null);
      expect(openExternalUrl(text)).toBe(false);
      expect(post).not.toHaveBeenCalled();
      expect(open).not.toHaveBeenCalled();
    },
  );

  it('hands http and https addresses to the shell opener inside the desktop app', () => {
    const { post } = installFakeBridge();
    expect(openExternalUrl('https://example.com/a?b=1')).toBe(true);
    expect(openExternalUrl('http://example.com/')).toBe(true);
    expect(post.mock.calls.map(([message]) => message)).toEqual([
      { kind: 'shell', op: 'opener.open', args: { url: 'https://example.com/a?b=1' } },
      { kind: 'shell', op: 'opener.open', args: { url: 'http://example.com/' } },
    ]);
  });

  it('opens a new tab without opener or referrer outside the desktop app', () => {
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    expect(openExternalUrl('https://example.com/')).toBe(true);
    expect(open).toHaveBeenCalledWith('https://example.com/', '_blank', 'noopener,noreferrer');
  });
});
