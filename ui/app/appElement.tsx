import { StrictMode } from 'react';
import { App } from './App';

/** The one element tree both the build-time render and the page's hydration use. */
export function appElement() {
  return (
    <StrictMode>
      <App />
    </StrictMode>
  );
}
