// Puts the theme on <html> before the first paint: the built page's own
// markup is painted before the app's script runs. The same choice as
// initialTheme() in core/theme/themeStore.ts (a test holds them together).
(function () {
  var theme;
  try {
    theme = window.localStorage.getItem('palvinor-theme');
  } catch {
    theme = null;
  }
  if (theme !== 'dark' && theme !== 'light') {
    theme = window.matchMedia('(prefers-color-scheme: dark)').matches ? 'dark' : 'light';
  }
  document.documentElement.setAttribute('data-theme', theme);
  document.documentElement.setAttribute('data-mantine-color-scheme', theme);
})();
