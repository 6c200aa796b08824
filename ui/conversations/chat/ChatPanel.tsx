import { Loader } from '@mantine/core';
import { IconPaperclip } from '@tabler/icons-react';
import { type CSSProperties, type KeyboardEvent, useCallback, useEffect, useMemo, useRef } from 'react';
import { botInitials } from '../../core/chatbots/avatar';
import type { Chatbot } from '../../core/chatbots/chatbot';
import { useSessionStore } from '../../core/session/sessionStore';
import { PendingChips, UploadStatus } from './AttachmentParts';
import { ChatMenu, ModelSwitcher } from './ChatMenu';
import { openCitation } from './citationOpener';
import type { CitationView } from './citationView';
import { greeting } from './inboxRules';
import { MessageItem, ThinkingIndicator } from './MessageItem';
import { DEGRADED_TEXT, useChatPanel } from './useChatPanel';
import { contrastTextColor, readSuggestions, readWidgetLook } from '../../core/appearance/widgetLook';

export interface ChatPanelProps {
  agent: Chatbot;
  variant?: 'default' | 'minimal';
  /** Whether this panel answers the palette's questions and the new-chat shortcut. */
  takesRequests?: boolean;
}

/** Talk to a bot as a visitor would; one instance per bot (key it by the bot's id). */
export function ChatPanel({ agent, variant = 'default', takesRequests = false }: ChatPanelProps) {
  const panel = useChatPanel(agent, takesRequests);
  const user = useSessionStore((s) => s.user);
  const look = useMemo(() => readWidgetLook(agent.appearance), [agent.appearance]);
  const suggestions = useMemo(() => readSuggestions(agent.appearance), [agent.appearance]);
  const title = look.title ?? agent.name;
  const answerInitials = botInitials(agent.name) || 'AI';
  const scroller = useRef<HTMLDivElement>(null);
  const fileInput = useRef<HTMLInputElement>(null);
  const { attachments } = panel;

  useEffect(() => {
    const el = scroller.current;
    if (el && panel.isStuckToBottom()) el.scrollTop = el.scrollHeight;
  }, [panel.messages, panel.streamingText, panel]);

  const onOpenCitation = useCallback(
    (view: CitationView) => {
      void openCitation(view, agent.id);
    },
    [agent.id],
  );
  const sendComposer = () => {
    void panel.send(panel.composer);
  };
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter' && !event.shiftKey && !event.nativeEvent.isComposing) {
      event.preventDefault();
      sendComposer();
    }
  };

  const empty =
    panel.messages.length === 0 &&
    panel.streamingText === '' &&
    !panel.isStreaming &&
    attachments.uploading.length === 0 &&
    Object.keys(attachments.processing).length === 0;
  const minimal = variant === 'minimal';
  // Until the final event lands, the reply belongs under the question just sent.
  const awaitingAnswer = panel.isStreaming && panel.messages.at(-1)?.role === 'user';
  const headerText = contrastTextColor(look.headerBg);
  // Text straight on the widget's window takes its colour from the widget's look, not the app theme.
  const windowInk = contrastTextColor(look.windowBg);
  const windowStyle = { background: look.windowBg, color: windowInk, '--pv-window-ink': windowInk } as CSSProperties;
  const canSend =
    !panel.isStreaming && !attachments.isUploading && (panel.composer.trim() !== '' || attachments.pending.length > 0);

  const lines = (
    <>
      {panel.degraded && <div className="pv-line pv-line-degraded">{DEGRADED_TEXT}</div>}
      {panel.error !== null && (
        <div className="pv-line pv-line-error" role="alert">
          {panel.error}
        </div>
      )}
      {panel.notice !== null && (
        <div className="pv-line pv-line-notice" role="status">
          {panel.notice}
        </div>
      )}
    </>
  );

  const chips = suggestions.length > 0 && (
    <div className="pv-suggestions">
      {suggestions.map((text) => (
        <button
          key={text}
          type="button"
          className="pv-suggestion"
          onClick={() => {
            void panel.send(text);
          }}
        >
          {text}
        </button>
      ))}
    </div>
  );

  const composer = (
    <div className="pv-composer">
      <PendingChips attachments={attachments} />
      <div className="pv-composer-row">
        <input
          className="pv-composer-input"
          value={panel.composer}
          placeholder={look.placeholder ?? 'Ask a question — answers are always cited…'}
          aria-label={`Message ${agent.name}`}
          disabled={panel.isStreaming}
          onChange={(e) => {
            panel.setComposer(e.target.value);
          }}
          onKeyDown={onKeyDown}
        />
        <button
          type="button"
          className="pv-send"
          aria-label="Send message"
          style={{ background: look.sendBtn, color: contrastTextColor(look.sendBtn) }}
          disabled={!canSend}
          onClick={sendComposer}
        >
          ↑
        </button>
      </div>
      <div className="pv-toolbar">
        {look.enableDocumentUpload && (
          <>
            <button
              type="button"
              className="pv-tool"
              title={attachments.isUploading ? 'Uploading…' : 'Attach a file'}
              aria-label="Attach a file"
              disabled={attachments.isUploading || panel.isStreaming}
              onClick={() => fileInput.current?.click()}
            >
              <IconPaperclip size={18} stroke={1.75} aria-hidden="true" />
            </button>
            <input
              ref={fileInput}
              type="file"
              multiple
              hidden
              accept={attachments.accept}
              data-testid="chat-file-input"
              onChange={(e) => {
                const files = Array.from(e.target.files ?? []);
                // Reset so the same file can be chosen again.
                e.target.value = '';
                if (files.length > 0) attachments.addFiles(files);
              }}
            />
          </>
        )}
        {look.allowEndUserModelSelection && <ModelSwitcher panel={panel} />}
        <span className="pv-toolbar-gap" />
        <ChatMenu panel={panel} />
      </div>
      {look.footer && (
        <div className="pv-footer">
          {look.footer.kind === 'custom' ? (
            look.footer.text
          ) : (
            <>
              Powered by <b>Palvinor</b>
            </>
          )}
        </div>
      )}
    </div>
  );

  const greetingBlock = (
    <div className="pv-empty">
      <img className="pv-empty-icon" src="/brand/icon.png" alt="" />
      <h2 className="pv-greeting">{greeting(new Date().getHours())}</h2>
      <p className="pv-welcome">
        {look.welcomeMessage ??
          (minimal
            ? 'How can I help you today?'
            : 'Every answer is generated from your connected sources and comes with citations you can verify.')}
      </p>
    </div>
  );

  return (
    <section
      className={`pv-chat pv-chat-${variant}`}
      aria-label={`Chat with ${agent.name}`}
      {...attachments.dragHandlers}
    >
      {minimal ? (
        <header className="pv-chat-head pv-chat-head-minimal">
          <span className="pv-chat-title">{title}</span>
          <span className="pv-online">
            <span className="pv-dot">●</span> Online
            {panel.sourceTotal > 0 && ` · cited from ${String(panel.sourceTotal)} sources`}
          </span>
          {panel.pinned && <span title="Pinned">📌</span>}
        </header>
      ) : (
        <header className="pv-chat-head" style={{ background: look.headerBg, color: headerText }}>
          <span className="pv-head-initials" aria-hidden="true">
            {botInitials(title)}
          </span>
          <div className="pv-head-text">
            <div className="pv-chat-title">{title}</div>
            <div className="pv-online">
              <span className="pv-dot">●</span> Online
              {panel.sourceTotal > 0 && ` · answers cited from ${String(panel.sourceTotal)} sources`}
            </div>
          </div>
          {panel.pinned && <span title="Pinned">📌</span>}
        </header>
      )}

      {minimal && empty ? (
        <div className="pv-minimal-center">
          {greetingBlock}
          {composer}
          {chips}
          {lines}
        </div>
      ) : (
        <>
          <div
            ref={scroller}
            className="pv-messages"
            style={windowStyle}
            onScroll={(e) => {
              const el = e.currentTarget;
              panel.onScrolled(el.scrollHeight - el.scrollTop - el.clientHeight);
            }}
          >
            <div className="pv-column">
              {panel.loadingTranscript && empty ? (
                <div className="pv-chat-loading" role="status">
                  <Loader size="sm" aria-hidden="true" />
                  Loading conversation…
                </div>
              ) : empty ? (
                <>
                  {greetingBlock}
                  {chips}
                </>
              ) : (
                // Not a live region: read piece by piece, a streamed answer would be spoken in
                // fragments. The finished answer is announced once (useChatPanel).
                <div className="pv-thread">
                  {[
                    ...panel.messages.map((message, i) => (
                      <MessageItem
                        key={message.id ?? `local-${String(i)}`}
                        message={message}
                        look={look}
                        botInitials={answerInitials}
                        chatbotId={agent.id}
                        user={user}
                        onOpenCitation={onOpenCitation}
                      />
                    )),
                    // Keyed as the message it becomes, so the finished answer reuses the streamed one's DOM.
                    ...(awaitingAnswer
                      ? [
                          panel.streamingText === '' ? (
                            <ThinkingIndicator key="thinking" />
                          ) : (
                            <MessageItem
                              key={`local-${String(panel.messages.length)}`}
                              message={{ role: 'assistant', content: panel.streamingText, createdAt: '' }}
                              look={look}
                              botInitials={answerInitials}
                              chatbotId={agent.id}
                              user={user}
                              streaming
                              onOpenCitation={onOpenCitation}
                            />
                          ),
                        ]
                      : []),
                  ]}
                </div>
              )}
              <UploadStatus attachments={attachments} />
            </div>
          </div>
          <div className="pv-column pv-bottom">
            {lines}
            {composer}
          </div>
        </>
      )}
      {attachments.dragActive && (
        <div className="pv-drop-frame" aria-hidden="true">
          Drop files to attach
        </div>
      )}
    </section>
  );
}
