import type { ViewId } from '../permissions/views';

export type PaletteItem =
  | { kind: 'ask'; id: string; label: string; chatbotId: string; question: string }
  | { kind: 'view'; id: string; label: string; view: ViewId }
  | { kind: 'chatbot'; id: string; label: string; chatbotId: string };

interface PaletteSources {
  query: string;
  /** The bot a question goes to; none when the account has no bot yet. */
  currentChatbot: { id: string; name: string } | undefined;
  /** Views the user may open, with their labels, in the order to list them. */
  views: readonly { id: ViewId; label: string }[];
  chatbots: readonly { id: string; name: string }[];
}

const matches = (label: string, words: readonly string[]) => {
  const text = label.toLowerCase();
  return words.every((word) => text.includes(word));
};

/**
 * The palette's entries for what was typed: asking the current bot comes first
 * whenever there is text, then the views and the bots whose names hold every
 * typed word (all of them while nothing is typed), views starting with it first.
 */
export function paletteItems({ query, currentChatbot, views, chatbots }: PaletteSources): PaletteItem[] {
  const question = query.trim();
  const words = question.toLowerCase().split(/\s+/).filter(Boolean);
  const items: PaletteItem[] = [];
  if (question !== '' && currentChatbot) {
    items.push({
      kind: 'ask',
      id: 'ask',
      label: `Ask ${currentChatbot.name}: “${question}”`,
      chatbotId: currentChatbot.id,
      question,
    });
  }
  // Labels that start with what was typed come before those that only contain it.
  const first = words[0] ?? '';
  const matched = views.filter((view) => matches(view.label, words));
  const ranked = [
    ...matched.filter((view) => view.label.toLowerCase().startsWith(first)),
    ...matched.filter((view) => !view.label.toLowerCase().startsWith(first)),
  ];
  for (const view of ranked) {
    items.push({ kind: 'view', id: `view-${view.id}`, label: `Go to ${view.label}`, view: view.id });
  }
  for (const chatbot of chatbots) {
    if (chatbot.id === currentChatbot?.id || !matches(chatbot.name, words)) continue;
    items.push({
      kind: 'chatbot',
      id: `chatbot-${chatbot.id}`,
      label: `Switch to ${chatbot.name}`,
      chatbotId: chatbot.id,
    });
  }
  return items;
}

/** The highlighted row after an arrow key, wrapping at both ends. */
export function moveHighlight(index: number, count: number, step: 1 | -1): number {
  if (count === 0) return 0;
  return (index + step + count) % count;
}
