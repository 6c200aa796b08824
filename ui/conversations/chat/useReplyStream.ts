import { useCallback, useEffect, useRef, useState } from 'react';
import { tokenManager } from '../../core/auth/tokenManager';
import { config } from '../../core/config';
import { reachability } from '../../core/connection/connection';
import { type ReplyCallbacks, requestReply } from './replyRequest';

export interface ReplyStream {
  streamMessage: (
    chatbotId: string,
    body: { message: string; conversationId: string },
    callbacks: ReplyCallbacks,
  ) => Promise<void>;
  isStreaming: boolean;
  cancel: () => void;
}

/** One reply at a time; leaving the panel aborts the running one. */
export function useReplyStream(): ReplyStream {
  const [isStreaming, setStreaming] = useState(false);
  const controller = useRef<AbortController | null>(null);

  const cancel = useCallback(() => {
    controller.current?.abort();
    controller.current = null;
  }, []);

  useEffect(() => cancel, [cancel]);

  const streamMessage = useCallback<ReplyStream['streamMessage']>(async (chatbotId, body, callbacks) => {
    controller.current?.abort();
    const own = new AbortController();
    controller.current = own;
    setStreaming(true);
    try {
      await requestReply(
        {
          baseUrl: config.apiBase,
          getAccessToken: () => tokenManager.getAccessToken(),
          chatbotId,
          body,
          signal: own.signal,
          reachability,
        },
        callbacks,
      );
    } finally {
      // A newer reply may have replaced this one; only the owner clears the flag.
      if (controller.current === own || own.signal.aborted) {
        if (controller.current === own) controller.current = null;
        setStreaming(false);
      }
    }
  }, []);

  return { streamMessage, isStreaming, cancel };
}
