import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { expect, it } from 'vitest';
import { useThemeStore } from '../core/theme/themeStore';
import { App } from './App';

it('shows the title bar over the sign-in card, and the kit follows the theme store', async () => {
  useThemeStore.setState({ theme: 'light' });
  render(<App />);
  expect(screen.getByRole('banner')).toBeInTheDocument();
  expect(screen.getByRole('heading', { name: 'Sign in to Palvinor' })).toBeInTheDocument();
  const root = document.documentElement;
  expect(root).toHaveAttribute('data-mantine-color-scheme', 'light');

  await userEvent.click(screen.getByTitle('Toggle theme'));
  expect(root).toHaveAttribute('data-mantine-color-scheme', 'dark');
  expect(root.dataset.theme).toBe('dark');

  act(() => {
    useThemeStore.getState().setTheme('light');
  });
  expect(root).toHaveAttribute('data-mantine-color-scheme', 'light');
  // The theme is kept under the product's own key only.
  expect(Object.keys(window.localStorage)).toEqual(['palvinor-theme']);
});
