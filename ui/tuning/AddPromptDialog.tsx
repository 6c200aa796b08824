import { Modal } from '@mantine/core';
import { useState } from 'react';
import { failureText } from '../core/api/failureText';

interface AddPromptDialogProps {
  /** What the dialog opens with; closed when absent. */
  draft: { name: string; prompt: string } | null;
  onAdd: (name: string, prompt: string) => Promise<void>;
  onClose: () => void;
}

function DialogFields({ draft, onAdd, onClose }: AddPromptDialogProps & { draft: { name: string; prompt: string } }) {
  const [name, setName] = useState(draft.name);
  const [prompt, setPrompt] = useState(draft.prompt);
  const [error, setError] = useState<string | null>(null);
  const [adding, setAdding] = useState(false);
  const ready = name.trim() !== '' && prompt.trim() !== '' && !adding;
  const add = async () => {
    setAdding(true);
    setError(null);
    try {
      await onAdd(name.trim(), prompt);
    } catch (failure) {
      setError(failureText(failure, 'Could not add prompt'));
      setAdding(false);
    }
  };
  return (
    <form
      className="pv-tb-dialog"
      onSubmit={(event) => {
        event.preventDefault();
        if (ready) void add();
      }}
    >
      <label className="pv-tb-label" htmlFor="pv-tb-prompt-name">
        Name
      </label>
      <input
        id="pv-tb-prompt-name"
        className="pv-tb-input"
        placeholder="e.g. Support tone"
        value={name}
        onChange={(event) => {
          setName(event.currentTarget.value);
        }}
      />
      <label className="pv-tb-label" htmlFor="pv-tb-prompt-text">
        Prompt
      </label>
      <textarea
        id="pv-tb-prompt-text"
        className="pv-tb-input"
        rows={6}
        placeholder="Enter prompt"
        value={prompt}
        onChange={(event) => {
          setPrompt(event.currentTarget.value);
        }}
      />
      {error !== null && (
        <p className="pv-tb-error" role="alert">
          {error}
        </p>
      )}
      <div className="pv-tb-actions">
        <button type="button" className="pv-tb-button" onClick={onClose}>
          Cancel
        </button>
        <button type="submit" className="pv-tb-button pv-tb-primary" disabled={!ready}>
          Add prompt
        </button>
      </div>
    </form>
  );
}

/** Names and saves the editor's text as a new prompt; its fields start from the opener each time. */
export function AddPromptDialog({ draft, onAdd, onClose }: AddPromptDialogProps) {
  return (
    <Modal opened={draft !== null} onClose={onClose} title="Add prompt" centered classNames={{ content: 'pv-dialog' }}>
      {draft && <DialogFields draft={draft} onAdd={onAdd} onClose={onClose} />}
    </Modal>
  );
}
