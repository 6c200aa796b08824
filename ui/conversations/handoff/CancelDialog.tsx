import { Button, Group, Modal, Text, Textarea } from '@mantine/core';

interface Props {
  opened: boolean;
  note: string;
  onNote: (note: string) => void;
  pending: boolean;
  /** Why the last try failed, shown in the dialog that is in front. */
  error: string;
  onKeep: () => void;
  onCancelRequest: (note: string) => void;
}

/** Cancelling needs a note saying why. */
export function CancelDialog({ opened, note, onNote, pending, error, onKeep, onCancelRequest }: Props) {
  const trimmed = note.trim();
  return (
    <Modal opened={opened} onClose={onKeep} title="Cancel handoff request" centered>
      <Text size="sm">A note is required when cancelling a request.</Text>
      <Textarea
        mt="sm"
        rows={3}
        label="Cancellation note"
        placeholder="Why is this being cancelled?"
        value={note}
        onChange={(event) => {
          onNote(event.currentTarget.value);
        }}
      />
      {error !== '' && (
        <Text size="sm" c="red" mt="sm" role="alert">
          {error}
        </Text>
      )}
      <Group justify="flex-end" mt="md">
        <Button variant="default" onClick={onKeep}>
          Keep request
        </Button>
        <Button
          color="red"
          disabled={trimmed === ''}
          loading={pending}
          onClick={() => {
            onCancelRequest(trimmed);
          }}
        >
          Cancel request
        </Button>
      </Group>
    </Modal>
  );
}
