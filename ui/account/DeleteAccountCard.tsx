import { Button, Group, Modal, Text, Textarea } from '@mantine/core';
import { CodeField, ErrorLine } from './CodeField';
import type { AccountDeletion } from './useAccountDeletion';

function DeleteAccountDialog({ deletion }: { deletion: AccountDeletion }) {
  return (
    <Modal opened={deletion.open} onClose={deletion.close} title="Delete account" centered>
      {deletion.step === 'reason' ? (
        <>
          <Text size="sm">Tell us why you're leaving — then we'll email you a verification code.</Text>
          <Textarea
            mt="sm"
            rows={4}
            aria-label="Deletion reason"
            placeholder="Your reason…"
            value={deletion.reason}
            onChange={(event) => {
              deletion.setReason(event.currentTarget.value);
            }}
          />
          <ErrorLine text={deletion.error} />
          <Group justify="flex-end" mt="md">
            <Button variant="default" onClick={deletion.close}>
              Cancel
            </Button>
            <Button
              color="red"
              disabled={deletion.reason.trim() === ''}
              loading={deletion.sending}
              onClick={deletion.sendCode}
            >
              Send verification code
            </Button>
          </Group>
        </>
      ) : (
        <form
          onSubmit={(event) => {
            event.preventDefault();
            deletion.confirm();
          }}
        >
          <Text size="sm">
            Enter the 6-digit code we emailed you. Your account will be scheduled for deletion with a 30-day grace
            period.
          </Text>
          <CodeField value={deletion.code} onChange={deletion.setCode} />
          <ErrorLine text={deletion.error} />
          <Group justify="space-between" mt="md">
            <Button variant="subtle" loading={deletion.sending} onClick={deletion.sendCode}>
              Resend code
            </Button>
            <Button type="submit" color="red" loading={deletion.confirming}>
              Delete account
            </Button>
          </Group>
        </form>
      )}
    </Modal>
  );
}

export function DeleteAccountCard({ deletion }: { deletion: AccountDeletion }) {
  return (
    <section className="pv-acc-card pv-acc-danger" aria-labelledby="pv-acc-delete">
      <h2 id="pv-acc-delete">Delete account</h2>
      <p className="pv-acc-muted">
        Schedules your account for deletion with a 30-day grace period. All chatbots, training data and conversations
        will be removed.
      </p>
      <Button color="danger" variant="outline" className="pv-acc-red" onClick={deletion.start}>
        Delete my account
      </Button>
      <DeleteAccountDialog deletion={deletion} />
    </section>
  );
}
