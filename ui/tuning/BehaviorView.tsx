import '@mantine/core/styles/ModalBase.css';
import '@mantine/core/styles/Modal.css';
import '@mantine/core/styles/Overlay.css';
import { Tooltip } from '@mantine/core';
import { type ReactNode, useState } from 'react';
import type { Chatbot } from '../core/chatbots/chatbot';
import type { FrameViewProps } from '../core/frame/viewRegistry';
import { ViewOnlyBanner } from '../core/permissions/ViewOnlyBanner';
import { AddPromptDialog } from './AddPromptDialog';
import { ModelsCard } from './ModelsCard';
import { PromptCard } from './PromptCard';
import { PrivacyDialog } from './TrainingPolicyBadge';
import './tuning.css';
import { useBehavior } from './useBehavior';

export interface BehaviorViewProps extends FrameViewProps {
  /** The live chat with the bot, handed in by the app (the chat panel belongs to another feature). */
  chatPanel?: (chatbot: Chatbot) => ReactNode;
}

/** The "builder" view: the models and the instruction prompt of the current bot, beside a live chat with it. */
export default function BehaviorView({ chatPanel }: BehaviorViewProps) {
  const behavior = useBehavior();
  const [explaining, setExplaining] = useState(false);
  const { chatbot, mayEdit, busy } = behavior;
  const explain = () => {
    setExplaining(true);
  };

  return (
    <div className="pv-tb">
      <div className="pv-tb-main">
        <header className="pv-tb-head">
          <div>
            <h1 className="pv-tb-title">Behavior</h1>
            <p className="pv-tb-muted">Configure how your AI bot responds and interacts with users.</p>
          </div>
          <div className="pv-tb-actions">
            <button type="button" className="pv-tb-button" disabled={!mayEdit || !chatbot} onClick={behavior.cancel}>
              Cancel
            </button>
            <Tooltip label="You have view-only access to Tune bot" disabled={mayEdit}>
              <span>
                <button
                  type="button"
                  className="pv-tb-button pv-tb-primary"
                  disabled={!mayEdit || busy || !chatbot}
                  onClick={behavior.save}
                >
                  {behavior.savedMark ? '✓ Saved' : 'Save'}
                </button>
              </span>
            </Tooltip>
          </div>
        </header>
        {behavior.error !== null && (
          <p className="pv-tb-error" role="alert">
            {behavior.error}
          </p>
        )}
        {!mayEdit && <ViewOnlyBanner phrase="change models or prompts" />}
        {chatbot ? (
          <>
            <ModelsCard
              models={behavior.models}
              modelsLoading={behavior.modelsLoading}
              form={behavior.form}
              onForm={behavior.setForm}
              noTrainingOnly={behavior.noTrainingOnly}
              onNoTrainingOnly={behavior.setNoTrainingOnly}
              onExplain={explain}
            />
            <PromptCard behavior={behavior} />
          </>
        ) : (
          <p className="pv-tb-muted">{behavior.empty ? 'No agent selected.' : 'Loading…'}</p>
        )}
      </div>
      <aside className="pv-tb-live" aria-label="Live chat">
        <div className="pv-tb-panel">
          {chatbot && chatPanel ? chatPanel(chatbot) : <p className="pv-tb-muted">No agent selected.</p>}
        </div>
        <p className="pv-tb-muted pv-tb-note">
          Live chat with this agent — it uses the default model and prompt as you save them.
        </p>
      </aside>
      <PrivacyDialog
        opened={explaining}
        onClose={() => {
          setExplaining(false);
        }}
      />
      <AddPromptDialog draft={behavior.draft} onAdd={behavior.addPrompt} onClose={behavior.closeDraft} />
    </div>
  );
}
