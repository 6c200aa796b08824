import { describe, expect, it } from 'vitest';
import type { Conversation } from '../types';
import {
  countryFlag,
  countryName,
  displayLanguage,
  languageOptions,
  relativeAge,
  shownRows,
  totalConversations,
  transcriptLine,
} from './historyRows';

function conversation(id: string, firstMessageAt: string | null, language?: string): Conversation {
  return {
    id,
    chatbotId: 'b',
    isPinned: false,
    createdAt: '2026-01-01T00:00:00.000Z',
    detectedLanguage: language,
    messages: firstMessageAt === null ? [] : [{ id: `${id}-m`, content: 'hi', createdAt: firstMessageAt }],
  };
}

describe('shownRows', () => {
  const page1 = {
    docs: [conversation('a', '2026-01-03T00:00:00Z', 'en'), conversation('b', '2026-01-05T00:00:00Z', 'es')],
    pagination: { hasNextPage: true, totalDocs: 4 },
  };
  // New conversations arrived between the two requests, so "b" comes again on page 2.
  const page2 = {
    docs: [
      { ...conversation('b', '2026-01-05T00:00:00Z', 'es'), detectedLanguage: 'fr' },
      conversation('c', null, 'Spanish'),
      conversation('d', 'garbage', 'en'),
    ],
    pagination: { hasNextPage: false, totalDocs: 5 },
  };

  it('lists a conversation that arrives on two pages once, the first occurrence winning', () => {
    const rows = shownRows([page1, page2], '', 'desc');
    expect(rows.map((row) => row.id)).toEqual(['b', 'a', 'c', 'd']);
    expect(rows[0]?.detectedLanguage).toBe('es');
  });

  it('orders by the first message, else the record, with unreadable times as the oldest', () => {
    // "c" has no messages and started with its record on Jan 1; "d" cannot be read.
    expect(shownRows([page1, page2], '', 'asc').map((row) => row.id)).toEqual(['d', 'c', 'a', 'b']);
  });

  it('narrows to a display language, whether the row carries a code or a name', () => {
    expect(shownRows([page1, page2], 'Spanish', 'desc').map((row) => row.id)).toEqual(['b', 'c']);
    expect(languageOptions([page1, page2])).toEqual(['English', 'French', 'Spanish']);
  });

  it('takes the total of the last page, else the rows loaded', () => {
    expect(totalConversations([page1, page2], 4)).toBe(5);
    expect(totalConversations([{ docs: [] }], 3)).toBe(3);
  });
});

describe('display helpers', () => {
  it.each([
    ['es', 'Spanish'],
    ['fil', 'Filipino'],
    ['Klingon', 'Klingon'],
    [undefined, ''],
  ])('shows the language %s as %j', (code, name) => {
    expect(displayLanguage(code)).toBe(name);
  });

  it('shows countries by name with a flag, or as unknown under a globe', () => {
    expect([countryName('de'), countryFlag('de')]).toEqual(['Germany', '🇩🇪']);
    expect([countryName(undefined), countryFlag(undefined)]).toEqual(['Unknown', '🌐']);
    expect([countryName('Atlantis'), countryFlag('Atlantis')]).toEqual(['Atlantis', '🌐']);
  });

  it.each([
    [30_000, 'just now'],
    [60_000, '1 minute ago'],
    [59 * 60_000, '59 minutes ago'],
    [60 * 60_000, '1 hour ago'],
    [47 * 3_600_000, '1 day ago'],
    [49 * 3_600_000, '2 days ago'],
  ])('calls an age of %i ms %j', (age, text) => {
    expect(relativeAge(1_000_000_000_000 - age, 1_000_000_000_000)).toBe(text);
  });
});

describe('transcriptLine', () => {
  const base = { id: 'm', createdAt: '2026-01-01T00:00:00Z' };

  it('shows the original first and the translation under it', () => {
    expect(
      transcriptLine({ ...base, content: 'Hello', isFromUser: true, metadata: { originalContent: 'Hola' } }),
    ).toMatchObject({ text: 'Hola', translated: 'Hello', isUser: true });
  });

  it('reads metadata given as JSON text and treats broken text as empty', () => {
    const line = transcriptLine({ ...base, content: 'A', metadata: JSON.stringify({ citations: [{ source: 's' }] }) });
    expect(line).toMatchObject({ text: 'A', cited: true, isUser: false });
    expect(line.translated).toBeUndefined();
    expect(transcriptLine({ ...base, content: 'A', metadata: '{broken' })).toMatchObject({ text: 'A', cited: false });
  });

  it('has no translation when the original equals the text', () => {
    expect(transcriptLine({ ...base, content: 'Same', metadata: { originalContent: 'Same' } }).translated).toBe(
      undefined,
    );
  });
});
