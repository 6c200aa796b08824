// The theme goes on <html> before anything renders, so the first frame has the right colours.
import { applyTheme, useThemeStore } from './core/theme/themeStore';
import { createRoot, hydrateRoot } from 'react-dom/client';
import { appElement } from './app/appElement';
import { notePageStartedSignedOut } from './core/perf/paintMark';
import { pageStartsSignedOut } from './core/session/startState';

applyTheme(useThemeStore.getState().theme);

const root = document.getElementById('root');
if (!root) throw new Error('index.html lacks #root');
if (pageStartsSignedOut()) {
  // The sign-in screen is already on screen from the page itself; React takes it over.
  notePageStartedSignedOut();
  hydrateRoot(root, appElement());
} else {
  createRoot(root).render(appElement());
}
