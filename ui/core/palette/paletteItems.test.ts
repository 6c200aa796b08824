import { describe, expect, it } from 'vitest';
import { moveHighlight, paletteItems } from './paletteItems';
import { shortcutFor } from './shortcuts';

const views = [
  { id: 'chat', label: 'Conversation' },
  { id: 'botsettings', label: 'Bot settings' },
  { id: 'settings', label: 'Settings' },
  { id: 'support', label: 'Support' },
] as const;
const chatbots = [
  { id: 'a', name: 'Acme Support' },
  { id: 'n', name: 'Nimbus Sales' },
];
const labels = (query: string, current: { id: string; name: string } | null = chatbots[0] ?? null) =>
  paletteItems({ query, currentChatbot: current ?? undefined, views, chatbots }).map((item) => item.label);

describe('paletteItems', () => {
  it('lists every view and the other bots while nothing is typed', () => {
    expect(labels('  ')).toEqual([
      'Go to Conversation',
      'Go to Bot settings',
      'Go to Settings',
      'Go to Support',
      'Switch to Nimbus Sales',
    ]);
  });

  it.each<[string, string[]]>([
    ['sett', ['Ask Acme Support: “sett”', 'Go to Settings', 'Go to Bot settings']],
    ['SUP', ['Ask Acme Support: “SUP”', 'Go to Support']],
    ['nimbus', ['Ask Acme Support: “nimbus”', 'Switch to Nimbus Sales']],
    ['bot settings', ['Ask Acme Support: “bot settings”', 'Go to Bot settings']],
    ['How long do returns take?', ['Ask Acme Support: “How long do returns take?”']],
  ])('%j asks first, then what holds every word', (query, expected) => {
    expect(labels(query)).toEqual(expected);
  });

  it('offers no question without a bot', () => {
    expect(labels('support', null)).toEqual(['Go to Support', 'Switch to Acme Support']);
  });

  it('asks the trimmed question of the current bot', () => {
    const [ask] = paletteItems({ query: '  Hours? ', currentChatbot: chatbots[1], views, chatbots });
    expect(ask).toMatchObject({ kind: 'ask', chatbotId: 'n', question: 'Hours?' });
  });
});

describe('moveHighlight', () => {
  it.each<[number, number, 1 | -1, number]>([
    [0, 3, 1, 1],
    [2, 3, 1, 0],
    [0, 3, -1, 2],
    [0, 0, 1, 0],
  ])('from %i of %i by %i lands on %i', (index, count, step, expected) => {
    expect(moveHighlight(index, count, step)).toBe(expected);
  });
});

describe('shortcutFor', () => {
  const key = (k: string, extra: Partial<KeyboardEvent> = {}) => ({
    key: k,
    ctrlKey: true,
    metaKey: false,
    shiftKey: false,
    altKey: false,
    repeat: false,
    ...extra,
  });
  it.each<[string, ReturnType<typeof key>, string | null]>([
    ['Ctrl K', key('k'), 'palette'],
    ['Cmd K', key('k', { ctrlKey: false, metaKey: true }), 'palette'],
    ['Ctrl N', key('n'), 'newChat'],
    ['Ctrl Shift L (capital key)', key('L', { shiftKey: true }), 'toggleTheme'],
    ['Ctrl L without Shift', key('l'), null],
    ['Ctrl Shift K', key('K', { shiftKey: true }), null],
    ['AltGr (Ctrl Alt) K', key('k', { altKey: true }), null],
    ['K alone', key('k', { ctrlKey: false }), null],
    ['a held-down Ctrl N', key('n', { repeat: true }), null],
  ])('%s', (_, event, action) => {
    expect(shortcutFor(event)).toBe(action);
  });
});
