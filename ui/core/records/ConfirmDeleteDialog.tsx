import { Button, Group, Modal, Text } from '@mantine/core';

interface Props {
  opened: boolean;
  title: string;
  count: number;
  /** "conversation" or "lead"; an "s" is added above one. */
  noun: string;
  pending: boolean;
  onCancel: () => void;
  onConfirm: () => void;
}

/** The question before a bulk deletion. */
export function ConfirmDeleteDialog({ opened, title, count, noun, pending, onCancel, onConfirm }: Props) {
  return (
    <Modal opened={opened} onClose={onCancel} title={title} centered>
      <Text size="sm">{`Delete ${count} ${noun}${count > 1 ? 's' : ''}? This cannot be undone.`}</Text>
      <Group justify="flex-end" mt="md">
        <Button variant="default" onClick={onCancel}>
          Cancel
        </Button>
        <Button color="red" loading={pending} onClick={onConfirm}>
          Delete
        </Button>
      </Group>
    </Modal>
  );
}
