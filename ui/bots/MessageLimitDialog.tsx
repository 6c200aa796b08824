import { Button, Group, Modal, Stack, Text, TextInput } from '@mantine/core';
import { useMutation, useQueryClient } from '@tanstack/react-query';
import { useState } from 'react';
import { api } from '../core/api/ApiClient';
import type { Chatbot } from '../core/chatbots/chatbot';
import { parseWholeNumber, type Pool } from '../core/chatbots/creation';
import { allocationError, allocationRange } from './allocation';
import { chatbotKeys, setChatLimit } from './api';
import { failureText } from '../core/api/failureText';
import { formatThousands } from '../core/format/numbers';

interface MessageLimitDialogProps {
  chatbot: Chatbot;
  used: number;
  limit: number;
  pool: Pool;
  onClose: () => void;
}

/**
 * Moves message credits between one bot and the pool. Mounted afresh for each
 * opening, so the field starts at the bot's current allocation.
 */
export function MessageLimitDialog({ chatbot, used, limit, pool, onClose }: MessageLimitDialogProps) {
  const queryClient = useQueryClient();
  const [text, setText] = useState(String(limit));
  const [error, setError] = useState('');
  const range = allocationRange(pool, used, limit);
  const value = parseWholeNumber(text);
  const problem = allocationError(value, range);
  const save = useMutation({
    mutationFn: (chatLimit: number) => setChatLimit(api, chatbot.id, chatLimit),
    onSuccess: async () => {
      onClose();
      await Promise.all(
        [chatbotKeys.chatbots, chatbotKeys.userAnalytics, chatbotKeys.messageAllocations].map((queryKey) =>
          queryClient.invalidateQueries({ queryKey }),
        ),
      );
    },
    onError: (failure) => {
      setError(failureText(failure, 'Could not update the allocation'));
    },
  });
  const description =
    range.max === null
      ? `Minimum ${formatThousands(used)} (already used)`
      : `Between ${formatThousands(used)} (already used) and ${formatThousands(range.max)} (allocation + unused pool)`;
  const tile = (label: string, shown: string) => (
    <div className="pv-limit-tile">
      <div className="pv-limit-tile-label">{label}</div>
      <div className="pv-limit-tile-value">{shown}</div>
    </div>
  );
  return (
    <Modal opened onClose={onClose} title={`Message Limit — ${chatbot.name}`} centered>
      <form
        onSubmit={(event) => {
          event.preventDefault();
          if (problem === null && value !== null) {
            setError('');
            save.mutate(value);
          }
        }}
      >
        <Stack gap="md">
          <div className="pv-limit-tiles">
            {tile('Consumed', formatThousands(used))}
            {tile('Allocated', formatThousands(limit))}
            {tile('Pool Left', pool.unlimited ? '∞' : formatThousands(pool.available))}
          </div>
          <TextInput
            label="Message allocation"
            description={description}
            inputMode="numeric"
            data-autofocus
            value={text}
            onChange={(event) => {
              setText(event.currentTarget.value.replace(/\D/g, ''));
            }}
            error={text !== '' ? problem : null}
          />
          {error && (
            <Text size="sm" c="red" role="alert">
              {error}
            </Text>
          )}
          <Group justify="flex-end">
            <Button variant="default" onClick={onClose}>
              Cancel
            </Button>
            <Button type="submit" disabled={problem !== null} loading={save.isPending}>
              Save
            </Button>
          </Group>
        </Stack>
      </form>
    </Modal>
  );
}
