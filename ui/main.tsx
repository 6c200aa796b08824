// The theme goes on <html> before anything renders, so the first frame has the right colours.
import { applyTheme, useThemeStore } from './core/theme/themeStore';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { App } from './app/App';

applyTheme(useThemeStore.getState().theme);

const root = document.getElementById('root');
if (!root) throw new Error('index.html lacks #root');
createRoot(root).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
