import { useCallback, useEffect, useMemo, useState } from 'react';
import { useActiveBotStore } from '../activeBot/activeBotStore';
import { useChatRequestStore } from '../chatRequests/chatRequestStore';
import { pickCurrentChatbot } from '../chatbots/currentBot';
import { useChatbotList } from '../permissions/usePermissions';
import type { ViewId } from '../permissions/views';
import { useThemeStore } from '../theme/themeStore';
import { moveHighlight, type PaletteItem, paletteItems } from './paletteItems';
import { shortcutFor } from './shortcuts';

/** A modal dialog is up (the palette included): its keys are its own. */
function dialogOpen(): boolean {
  return document.querySelector('[role="dialog"][aria-modal="true"], [role="alertdialog"]') !== null;
}

/**
 * The window's shortcuts while signed in: Ctrl K opens the palette, Ctrl N a new
 * conversation in the chat view, Ctrl Shift L switches the theme. None fires
 * while a dialog is open.
 */
export function useShortcuts(openPalette: () => void, navigate: (view: ViewId) => void): void {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.defaultPrevented) return;
      const action = shortcutFor(event);
      if (action === null || dialogOpen()) return;
      event.preventDefault();
      if (action === 'palette') openPalette();
      else if (action === 'toggleTheme') useThemeStore.getState().toggleTheme();
      else {
        useChatRequestStore.getState().post({ kind: 'newChat' });
        navigate('chat');
      }
    };
    window.addEventListener('keydown', onKey);
    return () => {
      window.removeEventListener('keydown', onKey);
    };
  }, [openPalette, navigate]);
}

interface PaletteInput {
  close: () => void;
  views: readonly { id: ViewId; label: string }[];
  navigate: (view: ViewId) => void;
}

/** The palette's text, its entries, the highlighted one and what picking does. */
export function useQuickPalette({ close, views, navigate }: PaletteInput) {
  const chatbots = useChatbotList();
  const agentId = useActiveBotStore((s) => s.agentId);
  const [query, setQuery] = useState('');
  const [highlight, setHighlight] = useState(0);

  const current = pickCurrentChatbot(chatbots.data, agentId);
  const items = useMemo(
    () => paletteItems({ query, currentChatbot: current, views, chatbots: chatbots.data ?? [] }),
    [query, current, views, chatbots.data],
  );
  const shown = Math.min(highlight, Math.max(items.length - 1, 0));

  const pick = useCallback(
    (item: PaletteItem) => {
      close();
      const store = useActiveBotStore.getState();
      if (item.kind === 'view') navigate(item.view);
      else if (item.kind === 'chatbot') store.setAgent(item.chatbotId);
      else {
        if (store.agentId !== item.chatbotId) store.setAgent(item.chatbotId);
        useChatRequestStore.getState().post({ kind: 'ask', chatbotId: item.chatbotId, question: item.question });
        navigate('chat');
      }
    },
    [close, navigate],
  );

  const onKeyDown = (event: React.KeyboardEvent) => {
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      setHighlight(moveHighlight(shown, items.length, event.key === 'ArrowDown' ? 1 : -1));
    } else if (event.key === 'Enter') {
      event.preventDefault();
      const item = items[shown];
      if (item) pick(item);
    }
  };

  return {
    query,
    setQuery: (text: string) => {
      setQuery(text);
      setHighlight(0);
    },
    items,
    highlight: shown,
    setHighlight,
    pick,
    onKeyDown,
    loadingChatbots: chatbots.isPending,
  };
}
