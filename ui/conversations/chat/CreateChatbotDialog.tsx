import { Modal } from '@mantine/core';
import { useQueryClient } from '@tanstack/react-query';
import { useState } from 'react';
import { useActiveBotStore } from '../../core/activeBot/activeBotStore';
import { api } from '../../core/api/ApiClient';
import { chatbotListKey } from '../../core/chatbots/api';
import { createChatbot } from '../../bots/api';

export function CreateChatbotDialog({ opened, onClose }: { opened: boolean; onClose: () => void }) {
  const queryClient = useQueryClient();
  const setAgent = useActiveBotStore((s) => s.setAgent);
  const [name, setName] = useState('');
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const trimmed = name.trim();

  const close = () => {
    setName('');
    setError(null);
    onClose();
  };

  const create = async () => {
    if (trimmed === '' || busy) return;
    setBusy(true);
    setError(null);
    try {
      const id = await createChatbot(api, { name: trimmed });
      await queryClient.invalidateQueries({ queryKey: chatbotListKey });
      if (id !== undefined) setAgent(id);
      close();
    } catch (e) {
      setError(e instanceof Error && e.message !== '' ? e.message : 'Could not create the chatbot');
    } finally {
      setBusy(false);
    }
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
            if (e.key === 'Enter') void create();
          }}
        />
      </label>
      <p className="pv-hint">You can train it and customize its appearance right after creating it.</p>
      {error !== null && (
        <div className="pv-line pv-line-error" role="alert">
          {error}
        </div>
      )}
      <div className="pv-dialog-actions">
        <button type="button" className="pv-btn" onClick={close}>
          Cancel
        </button>
        <button
          type="button"
          className="pv-btn pv-btn-primary"
          disabled={trimmed === '' || busy}
          onClick={() => void create()}
        >
          Create chatbot
        </button>
      </div>
    </Modal>
  );
}
