import { vi } from 'vitest';
import type { DesktopBridge } from '../core/desktop';

type Handler = (payload: unknown) => void;

/**
 * Installs a stand-in for the host's `window.__PALVINOR__`. `answer` decides
 * what each posted message resolves to (or throws to reject); `emit` plays a
 * native event. Removed again by the setup's unstubGlobals.
 */
export function installFakeBridge(answer: (message: Record<string, unknown>) => unknown = () => null) {
  const handlers = new Map<string, Set<Handler>>();
  const post = vi.fn((message: object) => {
    try {
      return Promise.resolve(answer(message as Record<string, unknown>));
    } catch (error) {
      // eslint-disable-next-line @typescript-eslint/prefer-promise-reject-errors -- passes on whatever was thrown
      return Promise.reject(error);
    }
  });
  const unlisten = vi.fn<(event: string, handler: Handler) => void>((event, handler) => {
    handlers.get(event)?.delete(handler);
  });
  const on = vi.fn((event: string, handler: Handler) => {
    const set = handlers.get(event) ?? new Set<Handler>();
    set.add(handler);
    handlers.set(event, set);
    return () => {
      unlisten(event, handler);
    };
  });
  const bridge: DesktopBridge = { post, on };
  vi.stubGlobal('__PALVINOR__', bridge);
  const emit = (event: string, payload: unknown) => {
    for (const handler of handlers.get(event) ?? []) handler(payload);
  };
  return { post, on, unlisten, emit };
}

/** The shell operations posted so far, in order. */
export function postedOps(post: ReturnType<typeof installFakeBridge>['post']): unknown[] {
  return post.mock.calls.map(([message]) => (message as { op?: unknown }).op);
}
