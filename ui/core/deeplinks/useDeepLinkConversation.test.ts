import { renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { installFakeBridge, postedOps } from '../../test/fakeBridge';
import type { ApiClient } from '../api/ApiClient';
import { useDeepLinkConversation } from './useDeepLinkConversation';

const id = '0123456789abcdef01234567';

function setup(records: Record<string, unknown>) {
  const bridge = installFakeBridge();
  const get = vi.fn((path: string) => {
    const record = records[path];
    if (record instanceof Error) return Promise.reject(record);
    return Promise.resolve({ data: record, message: 'ok' });
  });
  const client = { get } as unknown as ApiClient;
  const open = vi.fn();
  const view = renderHook(() => {
    useDeepLinkConversation(open, client, true);
  });
  return { bridge, get, open, view };
}

describe('useDeepLinkConversation', () => {
  it('tells the host it listens, then opens each linked conversation’s bot and conversation', async () => {
    const upper = 'ABCDEF0123456789ABCDEF01';
    const { bridge, open, get } = setup({
      [`/conversations/${id}`]: { _id: id, chatbotId: 'bot-1' },
      [`/conversations/${upper}`]: { _id: upper, chatbotId: 'bot-2' },
    });
    expect(postedOps(bridge.post)).toEqual(['deeplinks.listening']);

    bridge.emit('deep-link:conversation', id);
    bridge.emit('deep-link:conversation', upper);
    await waitFor(() => {
      expect(open).toHaveBeenCalledTimes(2);
    });
    expect(get.mock.calls.map(([path]) => path)).toEqual([`/conversations/${id}`, `/conversations/${upper}`]);
    expect(open).toHaveBeenCalledWith({ chatbotId: 'bot-1', conversationId: id });
    expect(open).toHaveBeenCalledWith({ chatbotId: 'bot-2', conversationId: upper });
  });

  it.each([
    { name: 'not a string', payload: 42 },
    { name: '23 digits', payload: id.slice(1) },
    { name: '25 digits', payload: `${id}0` },
    { name: 'a non-hex digit', payload: `${id.slice(1)}g` },
  ])('ignores a payload that is $name without fetching', ({ payload }) => {
    const { bridge, get } = setup({});
    bridge.emit('deep-link:conversation', payload);
    expect(get).not.toHaveBeenCalled();
  });

  it.each([
    { name: 'the fetch fails', record: new Error('404') },
    { name: 'the record names no chatbot', record: { _id: id } },
  ])('does nothing when $name', async ({ record }) => {
    const { bridge, get, open } = setup({ [`/conversations/${id}`]: record });
    bridge.emit('deep-link:conversation', id);
    await waitFor(() => {
      expect(get).toHaveBeenCalledTimes(1);
    });
    await Promise.resolve();
    expect(open).not.toHaveBeenCalled();
  });

  it('applies links in the order they arrived when the first lookup answers last', async () => {
    const second = 'abcdefabcdefabcdefabcdef';
    const bridge = installFakeBridge();
    let answerFirst: (value: unknown) => void = () => undefined;
    const get = vi.fn((path: string) =>
      path.endsWith(id)
        ? new Promise((resolve) => {
            answerFirst = resolve;
          })
        : Promise.resolve({ data: { chatbotId: 'bot-2' }, message: 'ok' }),
    );
    const open = vi.fn();
    renderHook(() => {
      useDeepLinkConversation(open, { get } as unknown as ApiClient, true);
    });
    bridge.emit('deep-link:conversation', id);
    bridge.emit('deep-link:conversation', second);
    await waitFor(() => {
      expect(get).toHaveBeenCalledTimes(2);
    });
    await new Promise((resolve) => setTimeout(resolve, 10));
    expect(open).not.toHaveBeenCalled();
    answerFirst({ data: { chatbotId: 'bot-1' }, message: 'ok' });
    await waitFor(() => {
      expect(open).toHaveBeenCalledTimes(2);
    });
    expect(open.mock.calls.map(([target]) => (target as { conversationId: string }).conversationId)).toEqual([
      id,
      second,
    ]);
  });

  it('stops listening when unmounted', () => {
    const { bridge, view, get } = setup({});
    view.unmount();
    expect(bridge.unlisten).toHaveBeenCalledWith('deep-link:conversation', expect.any(Function));
    bridge.emit('deep-link:conversation', id);
    expect(get).not.toHaveBeenCalled();
  });
});
