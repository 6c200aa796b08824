import { Button, Group, Text } from '@mantine/core';
import { downloadingText, type UpdateState } from './updateState';

interface UpdateBannerProps {
  state: UpdateState;
  restartNow: () => void;
}

/** The thin strip under the title bar; nothing while idle or after an error. */
export function UpdateBanner({ state, restartNow }: UpdateBannerProps) {
  if (state.phase === 'downloading') {
    return (
      <Group px="md" py={4} role="status" aria-live="polite">
        <Text size="sm">{downloadingText(state)}</Text>
      </Group>
    );
  }
  if (state.phase === 'ready') {
    return (
      <Group px="md" py={4} gap="sm" role="status" aria-live="polite">
        <Text size="sm">{`Update ${state.version} ready.`}</Text>
        <Button size="compact-sm" onClick={restartNow}>
          Restart now
        </Button>
        <Text size="sm" c="dimmed">
          or it applies on next launch
        </Text>
      </Group>
    );
  }
  return null;
}
