import './aibuilder.css';
import { ActionIcon, NativeSelect, SegmentedControl, TextInput } from '@mantine/core';
import { useEffect, useRef } from 'react';
import type { FrameViewProps } from '../core/frame/viewRegistry';
import { isUserMessage, MODES } from './builderRules';
import { ProposalCard } from './ProposalCard';
import { useAiBuilder } from './useAiBuilder';

/** Describe a bot or a change; the builder proposes, the user applies. */
export default function AiBuilderView({ navigate }: FrameViewProps) {
  const builder = useAiBuilder(() => {
    navigate('chat');
  });
  const endOfMessages = useRef<HTMLDivElement>(null);
  const count = builder.messages.length;
  useEffect(() => {
    endOfMessages.current?.scrollIntoView({ block: 'end' });
  }, [count]);
  const canSend = builder.hasRun && !builder.sending;

  return (
    <div className="pv-ab-page">
      <header className="pv-ab-header">
        <div>
          <h1>AI builder</h1>
          <p>Describe the bot you want — the builder proposes, you apply.</p>
        </div>
        <div className="pv-ab-controls">
          <SegmentedControl
            aria-label="Builder mode"
            value={builder.mode}
            data={MODES.map((mode) => ({ value: mode.value, label: mode.label }))}
            onChange={(value) => {
              builder.setMode(value);
            }}
          />
          {builder.mode !== 'create' && (
            <NativeSelect
              aria-label="Target chatbot"
              className="pv-ab-target"
              value={builder.target}
              data={[
                { value: '', label: 'Choose a chatbot…' },
                ...builder.chatbots.map((chatbot) => ({ value: chatbot.id, label: chatbot.name })),
              ]}
              onChange={(event) => {
                builder.setTarget(event.currentTarget.value);
              }}
            />
          )}
          <button type="button" className="pv-ab-new" onClick={builder.startNew} disabled={builder.starting}>
            New chat
          </button>
        </div>
      </header>
      <div className="pv-ab-body">
        <section className="pv-ab-conversation" aria-label="Builder conversation">
          <div className="pv-ab-messages">
            {count === 0 && !builder.starting && (
              <div className="pv-ab-welcome">
                <h2>What should we build?</h2>
                <p>e.g. “A support bot for our returns policy that escalates refunds over $200 to a human.”</p>
              </div>
            )}
            {builder.messages.map((message, at) => (
              <div
                key={message.id ?? `local-${String(at)}`}
                className={isUserMessage(message) ? 'pv-ab-message pv-ab-user' : 'pv-ab-message pv-ab-bot'}
              >
                {message.content}
              </div>
            ))}
            {builder.sending && (
              <div className="pv-ab-thinking" role="status">
                <span className="pv-ab-dot" aria-hidden="true" /> Thinking…
              </div>
            )}
            {builder.error !== null && (
              <p className="pv-ab-error" role="alert">
                {builder.error}
              </p>
            )}
            <div ref={endOfMessages} />
          </div>
          <form
            className="pv-ab-composer"
            onSubmit={(event) => {
              event.preventDefault();
              builder.send();
            }}
          >
            <TextInput
              className="pv-ab-input"
              aria-label="Message the AI builder"
              placeholder={builder.mode === 'create' ? 'Describe the bot you want to build…' : 'What should change?'}
              value={builder.text}
              disabled={!canSend}
              onChange={(event) => {
                builder.setText(event.currentTarget.value);
              }}
            />
            <ActionIcon
              type="submit"
              size={38}
              radius="xl"
              aria-label="Send"
              className="pv-ab-send"
              disabled={!canSend || builder.text.trim() === ''}
            >
              ↑
            </ActionIcon>
          </form>
        </section>
        <aside className="pv-ab-proposals" aria-labelledby="pv-ab-proposals-title">
          <h2 id="pv-ab-proposals-title">
            PROPOSALS{builder.proposals.length > 0 ? ` (${String(builder.proposals.length)})` : ''}
          </h2>
          {builder.proposals.length === 0 ? (
            <p className="pv-ab-none">Proposals appear here once the builder has a plan you can apply.</p>
          ) : (
            <ul>
              {builder.proposals.map((proposal) => (
                <ProposalCard key={proposal.id} proposal={proposal} acting={builder.acting} onAct={builder.act} />
              ))}
            </ul>
          )}
        </aside>
      </div>
    </div>
  );
}
