import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { useCallback, useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { renderWithClient } from '../../test/renderWithClient';
import { listenDuringTests, server } from '../../test/server';
import { useActiveBotStore } from '../activeBot/activeBotStore';
import { useChatRequestStore } from '../chatRequests/chatRequestStore';
import { config } from '../config';
import type { ViewId } from '../permissions/views';
import { useThemeStore } from '../theme/themeStore';
import { QuickPalette } from './QuickPalette';
import { useShortcuts } from './useQuickPalette';

listenDuringTests();

const VIEWS = [
  { id: 'chat', label: 'Conversation' },
  { id: 'settings', label: 'Settings' },
  { id: 'support', label: 'Support' },
] as const;

/** The frame's part in it: the shortcuts, the palette and a button that had the focus before. */
function Harness({ navigate }: { navigate: (view: ViewId) => void }) {
  const [opened, setOpened] = useState(false);
  const open = useCallback(() => {
    setOpened(true);
  }, []);
  useShortcuts(open, navigate);
  return (
    <>
      <button type="button">Before</button>
      <QuickPalette
        opened={opened}
        onClose={() => {
          setOpened(false);
        }}
        views={VIEWS}
        navigate={navigate}
      />
    </>
  );
}

async function openPalette() {
  const navigate = vi.fn();
  const user = userEvent.setup();
  renderWithClient(<Harness navigate={navigate} />);
  screen.getByRole('button', { name: 'Before' }).focus();
  await user.keyboard('{Control>}k{/Control}');
  const field = await screen.findByRole('combobox');
  await waitFor(() => {
    expect(field).toHaveFocus();
  });
  return { navigate, user, field };
}

const highlighted = (field: HTMLElement) =>
  document.getElementById(field.getAttribute('aria-activedescendant') ?? '')?.textContent;

describe('the quick palette', () => {
  beforeEach(() => {
    server.use(
      http.get(`${config.apiBase}/chatbot`, () =>
        HttpResponse.json({
          data: {
            docs: [
              { id: 'a', name: 'Acme Support' },
              { id: 'n', name: 'Nimbus Sales' },
            ],
          },
        }),
      ),
    );
  });
  afterEach(() => {
    useActiveBotStore.getState().setAgent(null);
    useChatRequestStore.setState({ request: null });
  });

  it('moves with the arrows, wraps, and opens the highlighted view with Enter', async () => {
    const { navigate, user, field } = await openPalette();
    expect(screen.getByRole('dialog', { name: 'Quick palette' })).toBeInTheDocument();
    await screen.findByRole('option', { name: 'Switch to Nimbus Sales' });
    expect(highlighted(field)).toBe('Go to Conversation');
    await user.keyboard('{ArrowUp}');
    expect(highlighted(field)).toBe('Switch to Nimbus Sales');
    await user.keyboard('{ArrowDown}{ArrowDown}');
    expect(highlighted(field)).toBe('Go to Settings');
    expect(screen.getByRole('option', { name: 'Go to Settings' })).toHaveAttribute('aria-selected', 'true');
    await user.keyboard('{Enter}');
    expect(navigate).toHaveBeenCalledWith('settings');
    await waitFor(() => {
      expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    });
  });

  it('asks the current bot: the question is posted for the chat view, which opens', async () => {
    const { navigate, user, field } = await openPalette();
    await screen.findByRole('option', { name: 'Switch to Nimbus Sales' });
    await user.type(field, 'Opening hours?');
    expect(highlighted(field)).toBe('Ask Acme Support: “Opening hours?”');
    await user.keyboard('{Enter}');
    expect(navigate).toHaveBeenCalledWith('chat');
    expect(useChatRequestStore.getState().request).toMatchObject({
      kind: 'ask',
      chatbotId: 'a',
      question: 'Opening hours?',
    });
    expect(useActiveBotStore.getState().agentId).toBe('a');
  });

  it('switches bots without leaving the view', async () => {
    const { navigate, user, field } = await openPalette();
    await user.type(field, 'nimbus');
    await user.keyboard('{ArrowDown}{Enter}');
    expect(useActiveBotStore.getState().agentId).toBe('n');
    expect(navigate).not.toHaveBeenCalled();
  });

  it('closes on Escape, gives the focus back, and starts empty the next time', async () => {
    const { user, field } = await openPalette();
    await user.type(field, 'sett');
    await user.keyboard('{Escape}');
    await waitFor(() => {
      expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    });
    await waitFor(() => {
      expect(screen.getByRole('button', { name: 'Before' })).toHaveFocus();
    });
    await user.keyboard('{Control>}k{/Control}');
    expect(await screen.findByRole('combobox')).toHaveValue('');
  });

  it('takes no other shortcut while it is open', async () => {
    const { navigate, user } = await openPalette();
    const theme = useThemeStore.getState().theme;
    await user.keyboard('{Control>}{Shift>}l{/Shift}{/Control}{Control>}n{/Control}');
    expect(useThemeStore.getState().theme).toBe(theme);
    expect(navigate).not.toHaveBeenCalled();
    expect(useChatRequestStore.getState().request).toBeNull();
  });
});

describe('the shortcuts', () => {
  it('Ctrl N posts a new chat and opens the chat view; Ctrl Shift L switches the theme', async () => {
    const navigate = vi.fn();
    const user = userEvent.setup();
    renderWithClient(<Harness navigate={navigate} />);
    const theme = useThemeStore.getState().theme;
    await user.keyboard('{Control>}{Shift>}L{/Shift}{/Control}');
    expect(useThemeStore.getState().theme).not.toBe(theme);
    expect(document.documentElement.dataset.theme).toBe(useThemeStore.getState().theme);
    await user.keyboard('{Control>}n{/Control}');
    expect(navigate).toHaveBeenCalledWith('chat');
    expect(useChatRequestStore.getState().request).toMatchObject({ kind: 'newChat' });
  });
});
