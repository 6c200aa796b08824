import { useQuery, useQueryClient } from '@tanstack/react-query';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { announce } from '../../core/a11y/announcer';
import { useActiveBotStore } from '../../core/activeBot/activeBotStore';
import { type PostedChatRequest, useChatRequestStore } from '../../core/chatRequests/chatRequestStore';
import { api } from '../../core/api/ApiClient';
import { failureText } from '../../core/api/failureText';
import type { Chatbot } from '../../core/chatbots/chatbot';
import { chatbotListKey, setDefaultModel } from '../../core/chatbots/api';
import { openExternalUrl } from '../../core/links/openExternalUrl';
import { refreshFor } from '../../core/queries/refresh';
import {
  aiModelsForMeQuery,
  conversationKey,
  conversationQuery,
  conversationsKey,
  createConversation,
  createShareLink,
  deleteConversation,
  togglePin,
} from './api';
import { asStoreCitations, lastAnswerCitations, syncWithStored } from './chatMessages';
import { notifyReply } from './replyNotification';
import type { ChatMessage, Citation } from '../types';
import { useChatAttachments } from './useChatAttachments';
import { useReplyStream } from './useReplyStream';
import { useSourceCounts } from './useSourceCounts';
import { readWidgetLook } from '../../core/appearance/widgetLook';

const NOTICE_MS = 3500;
const STICKY_DISTANCE_PX = 80;
const STREAM_DRAW_MS = 80;

/** The connection broke mid-answer: the partial answer is gone, the question is not. */
export const DROPPED_ANSWER_TEXT =
  'The connection dropped before the answer finished. Your question is back in the message box — send it again once you’re connected.';

export const DEGRADED_TEXT = 'Your network may be buffering the response — the full answer will appear when ready.';

/** Models offered to this user for this bot. */
export function offeredModels<M extends { id: string; isActive?: boolean }>(
  models: readonly M[],
  availableIds: readonly string[] | undefined,
): M[] {
  const active = models.filter((m) => m.isActive !== false);
  if (!availableIds || availableIds.length === 0) return active;
  const allowed = active.filter((m) => availableIds.includes(m.id));
  return allowed.length > 0 ? allowed : active;
}

/**
 * `takesRequests`: this panel answers the new-chat and ask requests posted from
 * the palette and the shortcuts (only the chat view's panel does).
 */
export function useChatPanel(agent: Chatbot, takesRequests = false) {
  const queryClient = useQueryClient();
  const conversationId = useActiveBotStore((s) => s.conversationId);
  const setConversation = useActiveBotStore((s) => s.setConversation);
  const setLastCitations = useActiveBotStore((s) => s.setLastCitations);
  const { streamMessage, isStreaming, cancel } = useReplyStream();

  const [messages, setMessages] = useState<ChatMessage[]>([]);
  const [streamingText, setStreamingText] = useState('');
  const [composer, setComposer] = useState('');
  const [degraded, setDegradedState] = useState(false);
  // Read before writing: clearing an already clear flag on every piece would still
  // cost a render of the whole panel per piece.
  const degradedRef = useRef(false);
  const setDegraded = useCallback((value: boolean) => {
    if (degradedRef.current === value) return;
    degradedRef.current = value;
    setDegradedState(value);
  }, []);
  const [error, setError] = useState<string | null>(null);
  const [notice, setNoticeText] = useState<string | null>(null);
  const [pinned, setPinned] = useState(false);
  const [switchingModel, setSwitchingModel] = useState(false);
  const lastSent = useRef<string | null>(null);
  const sending = useRef(false);
  const stickToBottom = useRef(true);
  const noticeTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const messagesRef = useRef<ChatMessage[]>([]);
  // The conversation the shown messages belong to (null: a new chat). A ref for
  // the synchronisation effect, state for the loading state it drives.
  const shownForRef = useRef<string | null>(null);
  const [shownFor, setShownForState] = useState<string | null>(null);
  const setShownFor = useCallback((id: string | null) => {
    shownForRef.current = id;
    setShownForState(id);
  }, []);
  // Declared before the synchronisation effect, so that effect sees the messages of this render.
  useEffect(() => {
    messagesRef.current = messages;
  }, [messages]);

  // Pieces can arrive far faster than anyone reads: draw the growing answer at most
  // every 80 ms, or a long answer keeps the main thread busy laying out its text.
  const pendingText = useRef<string | null>(null);
  const frame = useRef<ReturnType<typeof setTimeout> | null>(null);
  const showStreamingText = useCallback((text: string) => {
    pendingText.current = text;
    if (frame.current !== null) return;
    frame.current = setTimeout(() => {
      frame.current = null;
      if (pendingText.current !== null) setStreamingText(pendingText.current);
    }, STREAM_DRAW_MS);
  }, []);
  const clearStreamingText = useCallback(() => {
    if (frame.current !== null) clearTimeout(frame.current);
    frame.current = null;
    pendingText.current = null;
    setStreamingText('');
  }, []);
  useEffect(
    () => () => {
      if (frame.current !== null) clearTimeout(frame.current);
    },
    [],
  );

  const showNotice = useCallback((text: string) => {
    clearTimeout(noticeTimer.current);
    setNoticeText(text);
    noticeTimer.current = setTimeout(() => {
      setNoticeText(null);
    }, NOTICE_MS);
  }, []);
  useEffect(() => () => clearTimeout(noticeTimer.current), []);

  const appendUploadedLine = useCallback((fileName: string) => {
    setMessages((current) => [
      ...current,
      { role: 'user', content: `📎 Uploaded: ${fileName}`, createdAt: new Date().toISOString() },
    ]);
  }, []);
  // Parsed once per appearance, not on every render while a reply streams in.
  const uploadsEnabled = useMemo(() => readWidgetLook(agent.appearance).enableDocumentUpload, [agent.appearance]);
  const attachments = useChatAttachments({
    chatbotId: agent.id,
    uploadsEnabled,
    conversationId,
    setError,
    onUploaded: appendUploadedLine,
  });

  const stored = useQuery({ ...conversationQuery(conversationId ?? ''), enabled: conversationId !== null });
  const counts = useSourceCounts(agent.id);
  const models = useQuery(aiModelsForMeQuery());

  useEffect(() => {
    // "The conversation last sent into" matters only while it stays active.
    if (lastSent.current !== conversationId) lastSent.current = null;
    const decision = syncWithStored({
      conversationId,
      loaded: stored.data,
      streaming: isStreaming,
      lastSentConversationId: lastSent.current,
      shown: messagesRef.current,
      shownConversationId: shownForRef.current,
    });
    switch (decision.kind) {
      case 'reset':
      case 'loading':
        setMessages([]);
        setShownFor(null);
        setLastCitations([]);
        setPinned(false);
        break;
      case 'keep':
        setPinned(decision.pinned);
        break;
      case 'take':
        setMessages(decision.messages);
        setShownFor(conversationId);
        if (decision.messages.length > 0) setLastCitations(asStoreCitations(lastAnswerCitations(decision.messages)));
        setPinned(decision.pinned);
        break;
      case 'wait':
        break;
    }
  }, [conversationId, stored.data, isStreaming, setLastCitations, setShownFor]);

  const invalidateList = useCallback(() => {
    void queryClient.invalidateQueries({ queryKey: conversationsKey(agent.id) });
  }, [queryClient, agent.id]);
  const refreshAfterReply = useCallback(() => {
    void refreshFor(queryClient, 'chatReply');
  }, [queryClient]);

  const send = useCallback(
    async (raw: string, { newChat = false }: { newChat?: boolean } = {}) => {
      const text = raw.trim();
      // A new chat has just been started: nothing of the one before (its conversation,
      // its pending files, its stream) carries over, whatever this render still holds.
      const pending = newChat ? [] : attachments.pending;
      if (text === '' && pending.length === 0) return;
      if ((isStreaming && !newChat) || attachments.isUploading || sending.current) return;
      sending.current = true;
      try {
        setComposer('');
        setError(null);
        setDegraded(false);
        stickToBottom.current = true;

        let target = newChat ? null : conversationId;
        if (target === null) {
          try {
            target = await createConversation(api, agent.id);
          } catch (e) {
            setError(failureText(e, 'Could not start a conversation'));
            return;
          }
          lastSent.current = target;
          // What this new chat shows is the new conversation's first exchange.
          setShownFor(target);
          setConversation(target);
        }
        if (pending.length > 0) {
          await attachments.uploadPending(target);
          if (text === '') return;
        }
        lastSent.current = target;
        setMessages((current) => [...current, { role: 'user', content: text, createdAt: new Date().toISOString() }]);
        clearStreamingText();

        let answer = '';
        let finalised = false;
        await streamMessage(
          agent.id,
          { message: text, conversationId: target },
          {
            onChunk: (piece) => {
              answer += piece;
              showStreamingText(answer);
              setDegraded(false);
            },
            onTrace: () => undefined,
            onDegraded: () => {
              setDegraded(true);
            },
            onFinal: ({ citations }) => {
              finalised = true;
              setLastCitations(asStoreCitations(citations));
              const finalText = answer;
              setMessages((current) => [
                ...current,
                { role: 'assistant', content: finalText, citations, createdAt: new Date().toISOString() },
              ]);
              clearStreamingText();
            },
            onComplete: () => {
              setDegraded(false);
              if (!finalised && answer !== '') {
                const partial = answer;
                setMessages((current) => [
                  ...current,
                  { role: 'assistant', content: partial, createdAt: new Date().toISOString() },
                ]);
              }
              clearStreamingText();
              if (answer !== '') {
                announce(answer);
                void notifyReply(agent.name, answer);
              }
              invalidateList();
              refreshAfterReply();
            },
            onError: (message) => {
              setDegraded(false);
              clearStreamingText();
              setError(message);
            },
            onConnectionLost: () => {
              setDegraded(false);
              clearStreamingText();
              setError(DROPPED_ANSWER_TEXT);
              // The box was locked while the answer streamed, so nothing typed since is lost.
              setComposer((current) => (current === '' ? text : current));
            },
          },
        );
      } finally {
        sending.current = false;
      }
    },
    [
      attachments,
      isStreaming,
      conversationId,
      agent.id,
      agent.name,
      setConversation,
      streamMessage,
      setLastCitations,
      invalidateList,
      refreshAfterReply,
      showStreamingText,
      clearStreamingText,
      setDegraded,
      setShownFor,
    ],
  );

  const startNewChat = useCallback(() => {
    cancel();
    setConversation(null);
    setMessages([]);
    setShownFor(null);
    clearStreamingText();
    setError(null);
    setLastCitations([]);
    attachments.dropPending();
  }, [cancel, setConversation, setLastCitations, attachments, clearStreamingText, setShownFor]);

  // Requests posted from the palette and the shortcuts, also one posted just before this panel
  // mounted. A question always opens a new chat, whatever conversation was open.
  useEffect(() => {
    if (!takesRequests) return;
    const answer = ({ request }: { request: PostedChatRequest | null }) => {
      if (request === null || (request.kind === 'ask' && request.chatbotId !== agent.id)) return;
      useChatRequestStore.getState().take(request.id);
      startNewChat();
      if (request.kind === 'ask') void send(request.question, { newChat: true });
    };
    answer(useChatRequestStore.getState());
    return useChatRequestStore.subscribe(answer);
  }, [takesRequests, agent.id, startNewChat, send]);

  const togglePinned = useCallback(async () => {
    if (conversationId === null) {
      showNotice('Send a message first — pinning applies to saved conversations.');
      return;
    }
    const next = !pinned;
    setPinned(next);
    try {
      await togglePin(api, conversationId);
      invalidateList();
      void queryClient.invalidateQueries({ queryKey: conversationKey(conversationId) });
      showNotice(next ? 'Conversation pinned 📌' : 'Conversation unpinned');
    } catch {
      setPinned(!next);
      showNotice('Could not update the pin — try again.');
    }
  }, [conversationId, pinned, showNotice, invalidateList, queryClient]);

  const share = useCallback(async () => {
    if (conversationId === null) {
      showNotice('Send a message first — sharing applies to saved conversations.');
      return;
    }
    try {
      const link = await createShareLink(api, conversationId);
      if (link === null) throw new Error('no link');
      try {
        await navigator.clipboard.writeText(link);
        showNotice('Share link copied to clipboard ✓');
      } catch {
        openExternalUrl(link);
        showNotice('Share link opened in your browser.');
      }
      invalidateList();
    } catch {
      showNotice('Could not create the share link — try again.');
    }
  }, [conversationId, showNotice, invalidateList]);

  const teamChat = useCallback(async () => {
    if (conversationId === null) {
      showNotice('Send a message first — team chat applies to saved conversations.');
      return;
    }
    try {
      const link = await createShareLink(api, conversationId);
      if (link === null) throw new Error('no link');
      showNotice(
        openExternalUrl(link)
          ? 'Team chat opened in your browser — share the link with teammates.'
          : 'Could not open the browser.',
      );
      invalidateList();
    } catch {
      showNotice('Could not start team chat — try again.');
    }
  }, [conversationId, showNotice, invalidateList]);

  const clearConversation = useCallback(async () => {
    if (conversationId !== null) {
      try {
        await deleteConversation(api, agent.id, conversationId);
      } catch {
        // The chat is cleared on screen either way; a stale server copy does no harm.
      }
    }
    startNewChat();
    invalidateList();
  }, [conversationId, agent.id, startNewChat, invalidateList]);

  const offered = useMemo(
    () => offeredModels(models.data ?? [], agent.availableModelIds),
    [models.data, agent.availableModelIds],
  );
  const currentModelId = agent.aiModel?.id ?? agent.aiModelId;
  const currentModelName = agent.aiModel?.name ?? offered.find((m) => m.id === currentModelId)?.name ?? 'Default model';

  const switchModel = useCallback(
    async (modelId: string) => {
      if (modelId === currentModelId) return;
      setSwitchingModel(true);
      try {
        await setDefaultModel(api, agent.id, modelId);
        await queryClient.invalidateQueries({ queryKey: chatbotListKey });
      } catch (e) {
        setError(failureText(e, 'Could not switch the model'));
      } finally {
        setSwitchingModel(false);
      }
    },
    [agent.id, currentModelId, queryClient],
  );

  return {
    conversationId,
    messages,
    /** The active conversation's transcript is still on its way. */
    loadingTranscript: conversationId !== null && shownFor !== conversationId,
    streamingText,
    isStreaming,
    composer,
    setComposer,
    degraded,
    error,
    notice,
    pinned,
    /** Whether new content should scroll the view to the end. */
    isStuckToBottom: () => stickToBottom.current,
    /** The user scrolled: stick while within 80 px of the end. */
    onScrolled: (distanceFromEnd: number) => {
      stickToBottom.current = distanceFromEnd < STICKY_DISTANCE_PX;
    },
    sourceTotal: counts.data?.total ?? 0,
    attachments,
    models: { offered, currentModelId, currentModelName, switching: switchingModel, switchModel },
    send,
    startNewChat,
    togglePinned,
    share,
    teamChat,
    clearConversation,
  };
}

export type ChatPanelState = ReturnType<typeof useChatPanel>;
export type { Citation };
