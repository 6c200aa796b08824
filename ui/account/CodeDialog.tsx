import { Button, Group, Modal, Text } from '@mantine/core';
import { CodeField, ErrorLine } from './CodeField';
import type { ProfileEditor } from './useProfileEditor';

/** "Verify it's you": the code that confirms an e-mail or phone change. */
export function CodeDialog({ code }: { code: ProfileEditor['code'] }) {
  return (
    <Modal opened={code.mode !== null} onClose={code.close} title="Verify it's you" centered>
      <Text size="sm">
        {code.mode === 'email'
          ? `We sent a 6-digit code to ${code.email}. Enter it to confirm your new email.`
          : 'We sent a 6-digit code to your email. Enter it to confirm the change.'}
      </Text>
      <form
        onSubmit={(event) => {
          event.preventDefault();
          code.verify();
        }}
      >
        <CodeField value={code.value} onChange={code.setValue} />
        <ErrorLine text={code.error} />
        <Group justify="space-between" mt="md">
          <Button variant="subtle" loading={code.resending} onClick={code.resend}>
            Resend code
          </Button>
          <Button type="submit" loading={code.verifying}>
            Verify & save
          </Button>
        </Group>
      </form>
    </Modal>
  );
}
