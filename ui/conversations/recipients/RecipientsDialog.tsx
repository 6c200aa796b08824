import { Button, Group, Modal, Stack, Text, TextInput } from '@mantine/core';
import { useMutation, useQueryClient } from '@tanstack/react-query';
import { useState } from 'react';
import { api } from '../../core/api/ApiClient';
import { type Recipient, recipientsKey, type RecipientType, removeRecipients, storeRecipients } from './api';
import { failureText } from '../../core/api/failureText';
import { addAddress, recipientChanges } from './recipientRules';
import { useRecipients } from './useRecipients';

interface Props {
  opened: boolean;
  onClose: () => void;
  type: RecipientType;
  chatbotId: string;
  /** What the addresses receive, shown above the list. */
  description: string;
}

/** The notification recipients of one bot and type, edited as a list of address chips. */
export function RecipientsDialog({ opened, onClose, type, chatbotId, description }: Props) {
  const stored = useRecipients(type, chatbotId, opened);
  return (
    <Modal opened={opened} onClose={onClose} title="Notification recipients" centered>
      <Stack gap="sm">
        <Text size="sm" c="dimmed">
          {description}
        </Text>
        {stored.data ? (
          // Mounted per opening: each one starts from what is stored, with an empty input and no error.
          <RecipientsEditor stored={stored.data} type={type} chatbotId={chatbotId} onClose={onClose} />
        ) : stored.isError ? (
          <Text role="alert" c="red" size="sm">
            {failureText(stored.error, 'Could not load recipients')}
          </Text>
        ) : (
          <Text size="sm">Loading…</Text>
        )}
      </Stack>
    </Modal>
  );
}

interface EditorProps {
  stored: Recipient[];
  type: RecipientType;
  chatbotId: string;
  onClose: () => void;
}

function RecipientsEditor({ stored, type, chatbotId, onClose }: EditorProps) {
  const queryClient = useQueryClient();
  const [listed, setListed] = useState<string[]>(() => stored.map((entry) => entry.email.toLowerCase()));
  const [typed, setTyped] = useState('');
  const [error, setError] = useState('');

  const save = useMutation({
    mutationFn: async (addresses: string[]) => {
      const { removeIds, emails } = recipientChanges(stored, addresses);
      if (removeIds.length > 0) await removeRecipients(api, removeIds);
      if (emails.length > 0) await storeRecipients(api, emails, type, chatbotId);
    },
    onSuccess: async () => {
      await queryClient.invalidateQueries({ queryKey: recipientsKey(type, chatbotId) });
      onClose();
    },
    onError: (failure) => {
      setError(failureText(failure, 'Could not save recipients'));
    },
  });

  const add = () => {
    const result = addAddress(listed, typed);
    if ('error' in result) {
      setError(result.error);
      return;
    }
    setListed(result.list);
    setTyped('');
    setError('');
  };

  return (
    <>
      <Group gap="xs" aria-label="Recipients" role="list">
        {listed.map((address) => (
          <span key={address} className="pv-chip" role="listitem">
            {address}
            <button
              type="button"
              className="pv-chip-remove"
              aria-label={`Remove ${address}`}
              onClick={() => {
                setListed(listed.filter((entry) => entry !== address));
              }}
            >
              ✕
            </button>
          </span>
        ))}
      </Group>
      <Group gap="xs" align="flex-end" wrap="nowrap">
        <TextInput
          style={{ flex: 1 }}
          label="Email address"
          placeholder="name@company.com"
          value={typed}
          onChange={(event) => {
            setTyped(event.currentTarget.value);
          }}
          onKeyDown={(event) => {
            if (event.key === 'Enter') {
              event.preventDefault();
              add();
            }
          }}
        />
        <Button variant="default" onClick={add}>
          Add
        </Button>
      </Group>
      <Text role="alert" c="red" size="sm">
        {error}
      </Text>
      <Group justify="flex-end">
        <Button variant="default" onClick={onClose}>
          Cancel
        </Button>
        <Button
          loading={save.isPending}
          onClick={() => {
            save.mutate(listed);
          }}
        >
          Save recipients
        </Button>
      </Group>
    </>
  );
}
