import { Modal } from '@mantine/core';
import { useState } from 'react';
import { useCreateChatbotByName } from '../../core/chatbots/useCreateChatbot';

interface QuickCreateChatbotDialogProps {
  opened: boolean;
  onClose: () => void;
  /** After the backend made the bot; `id` when its answer names it. */
  onCreated: (id: string | undefined) => void;
}

/** The inbox's way to a new bot: a name, nothing else; training and looks come after. */
export function QuickCreateChatbotDialog({ opened, onClose, onCreated }: QuickCreateChatbotDialogProps) {
  const [name, setName] = useState('');
  const creation = useCreateChatbotByName((id) => {
    setName('');
    onCreated(id);
  });
  const trimmed = name.trim();
  const close = () => {
    setName('');
    creation.clearError();
    onClose();
  };
  const create = () => {
    if (trimmed !== '' && !creation.busy) creation.create(trimmed);
  };

  return (
    <Modal opened={opened} onClose={close} title="Create a chatbot" centered>
      <label className="pv-field">
        <span>Name</span>
        <input
          value={name}
          maxLength={60}
          placeholder="e.g. Support Assistant"
          data-autofocus
          onChange={(e) => {
            setName(e.target.value);
          }}
          onKeyDown={(e) => {
            if (e.key === 'Enter') create();
          }}
        />
      </label>
      <p className="pv-hint">You can train it and customize its appearance right after creating it.</p>
      {creation.error !== null && (
        <div className="pv-line pv-line-error" role="alert">
          {creation.error}
        </div>
      )}
      <div className="pv-dialog-actions">
        <button type="button" className="pv-btn" onClick={close}>
          Cancel
        </button>
        <button
          type="button"
          className="pv-btn pv-btn-primary"
          disabled={trimmed === '' || creation.busy}
          onClick={create}
        >
          Create chatbot
        </button>
      </div>
    </Modal>
  );
}
