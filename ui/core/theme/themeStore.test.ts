import { beforeEach, describe, expect, it, vi } from 'vitest';
import { THEME_STORAGE_KEY, initialTheme, useThemeStore } from './themeStore';

function preferDark(dark: boolean) {
  vi.spyOn(window, 'matchMedia').mockImplementation(
    (query) => ({ matches: dark && query === '(prefers-color-scheme: dark)', media: query }) as MediaQueryList,
  );
}

describe('initialTheme', () => {
  it.each([
    ['dark', false, 'dark'],
    ['light', true, 'light'],
    ['blue', true, 'dark'],
    ['blue', false, 'light'],
    [null, true, 'dark'],
    [null, false, 'light'],
  ])('stored %s with a system preferring dark=%s gives %s', (stored, systemDark, expected) => {
    if (stored !== null) window.localStorage.setItem(THEME_STORAGE_KEY, stored);
    preferDark(systemDark);
    expect(initialTheme()).toBe(expected);
  });

  it('falls back to the system when storage is unavailable', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new DOMException('denied', 'SecurityError');
    });
    preferDark(true);
    expect(initialTheme()).toBe('dark');
  });

  it('is the store’s value when the module loads', async () => {
    window.localStorage.setItem(THEME_STORAGE_KEY, 'dark');
    vi.resetModules();
    const fresh = await import('./themeStore');
    expect(fresh.useThemeStore.getState().theme).toBe('dark');
  });
});

describe('useThemeStore', () => {
  beforeEach(() => {
    useThemeStore.setState({ theme: 'light' });
  });

  it('stores, applies and publishes a new theme', () => {
    const seen: string[] = [];
    const unsubscribe = useThemeStore.subscribe((state) => seen.push(state.theme));
    useThemeStore.getState().setTheme('dark');
    unsubscribe();
    expect(window.localStorage.getItem(THEME_STORAGE_KEY)).toBe('dark');
    expect(document.documentElement.dataset.theme).toBe('dark');
    expect(seen).toEqual(['dark']);
  });

  it('toggles between the two themes', () => {
    const { toggleTheme } = useThemeStore.getState();
    toggleTheme();
    expect(useThemeStore.getState().theme).toBe('dark');
    toggleTheme();
    expect(useThemeStore.getState().theme).toBe('light');
    expect(document.documentElement.dataset.theme).toBe('light');
    expect(window.localStorage.getItem(THEME_STORAGE_KEY)).toBe('light');
  });
});
