import { describe, expect, it } from 'vitest';
import {
  lastAnswerCitations,
  mergeLoadedMessages,
  normaliseConversation,
  syncWithStored,
  toChatMessage,
} from './chatMessages';
import type { ChatMessage, Conversation, Message } from '../types';

const at = '2026-01-01T10:00:00.000Z';
const cite = { source: 'https://acme.example/faq', text: 'Ships in 2 days' };

describe('toChatMessage', () => {
  it.each([
    [{ isFromUser: true, role: 'assistant' }, 'user'],
    [{ isFromUser: false, role: 'user' }, 'assistant'],
    [{ role: 'USER' }, 'user'],
    [{ role: 'bot' }, 'assistant'],
    [{}, 'assistant'],
  ])('%j is a %s message', (fields, role) => {
    expect(toChatMessage({ id: 'm', content: 'x', createdAt: at, ...fields }).role).toBe(role);
  });

  it('takes the citations from the message, else from its metadata object', () => {
    expect(
      toChatMessage({ id: 'm', content: 'x', createdAt: at, citations: [cite], metadata: { citations: [] } }).citations,
    ).toEqual([cite]);
    expect(toChatMessage({ id: 'm', content: 'x', createdAt: at, metadata: { citations: [cite] } }).citations).toEqual([
      cite,
    ]);
    expect(
      toChatMessage({ id: 'm', content: 'x', createdAt: at, metadata: '{"citations":[]}' }).citations,
    ).toBeUndefined();
  });
});

const user = (content: string, id?: string): ChatMessage => ({ id, role: 'user', content, createdAt: at });
const chatbot = (content: string, id?: string, citations?: ChatMessage['citations']): ChatMessage => ({
  id,
  role: 'assistant',
  content,
  createdAt: at,
  citations,
});
const stored = (id: string, content: string, isFromUser: boolean, extra: Partial<Message> = {}): Message => ({
  id,
  content,
  isFromUser,
  createdAt: at,
  ...extra,
});
const conversation = (messages: Message[], extra: Partial<Conversation> = {}): Conversation => ({
  id: 'c1',
  chatbotId: 'b1',
  messages,
  isPinned: false,
  createdAt: at,
  ...extra,
});

describe('syncWithStored', () => {
  const shown = [user('Where is my order?'), chatbot('It ships today [1]', undefined, [cite])];
  const input = (fields: Partial<Parameters<typeof syncWithStored>[0]>) =>
    syncWithStored({
      conversationId: 'c1',
      loaded: undefined,
      streaming: false,
      lastSentConversationId: 'c1',
      shown,
      shownConversationId: 'c1',
      ...fields,
    });

  it.each([
    ['resets without an active conversation', { conversationId: null }, 'reset'],
    ['leaves the panel alone while a reply streams', { loaded: conversation([]), streaming: true }, 'wait'],
    ['waits for the copy of the conversation it shows', { loaded: conversation([], { id: 'other' }) }, 'wait'],
    [
      'shows the loading state, not the last one’s messages, while another loads',
      { shownConversationId: 'c0' },
      'loading',
    ],
    ['shows the loading state for a conversation opened from a new chat', { shownConversationId: null }, 'loading'],
  ])('%s', (_, fields, kind) => {
    expect(input(fields).kind).toBe(kind);
  });

  it('keeps a just-streamed reply that the reloaded copy does not have yet', () => {
    // An older answer that says `pinned`, as the panel receives it after normalising.
    const raw = conversation([stored('u1', 'Where is my order?', true)], { pinned: true });
    delete (raw as Partial<Conversation>).isPinned;
    expect(input({ loaded: normaliseConversation(raw) })).toEqual({ kind: 'keep', pinned: true });
  });

  it('takes a shorter copy of a conversation this panel did not send into', () => {
    expect(input({ loaded: conversation([stored('u1', 'Hi', true)]), lastSentConversationId: null })).toEqual({
      kind: 'take',
      pinned: false,
      messages: [{ id: 'u1', role: 'user', content: 'Hi', createdAt: at }],
    });
  });

  it('takes the sent-into conversation back whole after another one was shown', () => {
    // Sent into c1 (one question), then opened the longer c2, then c1 again:
    // c2's messages must neither stay nor fill c1's.
    const longer = [user('a', 'x1'), chatbot('b', 'x2'), user('c', 'x3'), chatbot('d', 'x4')];
    const back = conversation([stored('u1', 'Where is my order?', true), stored('a1', '', false)]);
    expect(input({ loaded: back, shown: longer, shownConversationId: 'c2' })).toEqual({
      kind: 'take',
      pinned: false,
      messages: [
        { id: 'u1', role: 'user', content: 'Where is my order?', createdAt: at },
        { id: 'a1', role: 'assistant', content: '', createdAt: at },
      ],
    });
  });

  it('fills a stored answer that has no text yet from the panel, by id or else by position', () => {
    const loaded = conversation([stored('u1', 'Where is my order?', true), stored('a1', '  ', false)]);
    expect(input({ loaded })).toMatchObject({
      kind: 'take',
      messages: [{ id: 'u1' }, { id: 'a1', content: 'It ships today [1]', citations: [cite] }],
    });
  });
});

describe('mergeLoadedMessages', () => {
  it('prefers a match by id over position and keeps stored citations', () => {
    const shown = [chatbot('first', 'a1'), chatbot('second', 'a2')];
    const merged = mergeLoadedMessages(
      [stored('a2', '', false, { citations: [] }), stored('a1', 'first!', false)],
      shown,
    );
    expect(merged.map((m) => [m.content, m.citations])).toEqual([
      ['second', []],
      ['first!', undefined],
    ]);
  });
});

describe('lastAnswerCitations', () => {
  it('reads the last assistant message only', () => {
    expect(lastAnswerCitations([chatbot('a', undefined, [cite]), user('q')])).toEqual([cite]);
    expect(lastAnswerCitations([chatbot('a', undefined, [cite]), chatbot('b')])).toEqual([]);
    expect(lastAnswerCitations([])).toEqual([]);
  });
});
