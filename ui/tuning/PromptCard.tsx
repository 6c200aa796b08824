import { Menu, Tooltip } from '@mantine/core';
import type { AiPrompt } from './api';
import { canDeletePrompt } from './savePlan';
import type { Behavior } from './useBehavior';

function PromptItems({
  heading,
  prompts,
  onPick,
}: {
  heading: string;
  prompts: AiPrompt[];
  onPick: (prompt: AiPrompt) => void;
}) {
  if (prompts.length === 0) return null;
  return (
    <>
      <Menu.Label>{heading}</Menu.Label>
      {prompts.map((prompt) => (
        <Menu.Item
          key={prompt.id}
          onClick={() => {
            onPick(prompt);
          }}
        >
          {prompt.name}
        </Menu.Item>
      ))}
    </>
  );
}

/** The bot's instruction prompt: a saved one picked from the lists, or free text. */
export function PromptCard({ behavior }: { behavior: Behavior }) {
  const { form, setForm, prompts, customPrompts, systemPrompts, chatbot, mayEdit, busy } = behavior;
  const selected = prompts.find((prompt) => prompt.id === form.selectedPromptId);
  const pick = (prompt: AiPrompt) => {
    setForm({ ...form, selectedPromptId: prompt.id, text: prompt.prompt });
  };
  const deletable = chatbot !== undefined && canDeletePrompt(selected, chatbot, mayEdit) && !busy;

  return (
    <section className="pv-tb-card" aria-labelledby="pv-tb-prompt-title">
      <h2 id="pv-tb-prompt-title" className="pv-tb-card-title">
        AI INSTRUCTION PROMPT
      </h2>
      <p className="pv-tb-muted">Give instructions here to tune the behavior of the agent.</p>
      <div className="pv-tb-prompt-row">
        <Menu position="bottom-start" classNames={{ dropdown: 'pv-dropdown' }}>
          <Menu.Target>
            <button
              type="button"
              className="pv-tb-select pv-tb-grow"
              aria-label={`Saved prompt: ${selected?.name ?? 'Select a prompt'}`}
            >
              <span>{selected?.name ?? 'Select a prompt'}</span>
              <span aria-hidden="true"> ▾</span>
            </button>
          </Menu.Target>
          <Menu.Dropdown>
            {prompts.length === 0 ? (
              <div className="pv-tb-menu-note">
                {behavior.promptsLoaded ? 'No saved prompts yet.' : 'Loading prompts…'}
              </div>
            ) : (
              <>
                <PromptItems heading="CUSTOM" prompts={customPrompts} onPick={pick} />
                <PromptItems heading="SYSTEM" prompts={systemPrompts} onPick={pick} />
              </>
            )}
          </Menu.Dropdown>
        </Menu>
        <button
          type="button"
          className="pv-tb-button"
          disabled={!mayEdit}
          onClick={() => {
            behavior.openDraft({ name: '', prompt: form.text, thenSave: false });
          }}
        >
          ＋ Add prompt
        </button>
        <Tooltip label="Delete prompt">
          <button
            type="button"
            className="pv-tb-button pv-tb-icon"
            aria-label="Delete prompt"
            disabled={!deletable}
            onClick={behavior.removeSelected}
          >
            🗑
          </button>
        </Tooltip>
      </div>
      <p className="pv-tb-info">
        <img src="/brand/icon.png" alt="" width={18} height={18} />
        <span>
          Select a saved prompt above, or click <strong>Add prompt</strong> to create a new one.
        </span>
      </p>
      <textarea
        className="pv-tb-input pv-tb-editor"
        rows={6}
        placeholder="Enter prompt"
        aria-label="Instruction prompt"
        value={form.text}
        onChange={(event) => {
          setForm({ ...form, text: event.currentTarget.value });
        }}
      />
      <p className="pv-tb-muted pv-tb-help">
        Give clear instructions — for example, add &quot;If you don&apos;t know the answer, ask the visitor to contact
        support.&quot; To force a language, add &quot;Always respond in German by default.&quot;
      </p>
      <div className="pv-tb-actions">
        <button type="button" className="pv-tb-button" onClick={behavior.reset}>
          Reset
        </button>
        <button type="button" className="pv-tb-button" disabled={!mayEdit || busy} onClick={behavior.clear}>
          Clear
        </button>
        <button
          type="button"
          className="pv-tb-button pv-tb-primary"
          disabled={!mayEdit || busy}
          onClick={behavior.save}
        >
          Save
        </button>
      </div>
    </section>
  );
}
