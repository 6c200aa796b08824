import { afterEach, describe, expect, it, vi } from 'vitest';
import script from '../../static/theme.js?raw';
import { initialTheme, THEME_STORAGE_KEY } from './themeStore';

// The classic script the page runs before its first paint makes the same
// choice as the app; it runs before any module, so it cannot share the code.

function stubSystemDark(dark: boolean) {
  vi.spyOn(window, 'matchMedia').mockImplementation(
    (query: string) => ({ matches: dark && query.includes('dark'), media: query }) as MediaQueryList,
  );
}

describe('the page theme script', () => {
  afterEach(() => {
    window.localStorage.clear();
    document.documentElement.removeAttribute('data-theme');
    document.documentElement.removeAttribute('data-mantine-color-scheme');
  });

  it.each([
    ['dark', false],
    ['light', true],
    [null, true],
    [null, false],
    ['purple', true],
  ])('stored %s, system dark %s: the same theme as the app, for both stylesheets', (stored, systemDark) => {
    if (stored !== null) window.localStorage.setItem(THEME_STORAGE_KEY, stored);
    stubSystemDark(systemDark);
    // eslint-disable-next-line @typescript-eslint/no-implied-eval -- the script under test is text, as the page loads it
    (new Function(script) as () => void)();
    const expected = initialTheme();
    expect(document.documentElement.dataset.theme).toBe(expected);
    expect(document.documentElement.dataset.mantineColorScheme).toBe(expected);
  });
});
