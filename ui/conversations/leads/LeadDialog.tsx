import { Button, Group, Modal } from '@mantine/core';
import type { Lead } from './api';
import { leadDate, leadPhone, orDash } from './leadDisplay';

interface Props {
  lead: Lead | null;
  onClose: () => void;
  canEmail: boolean;
  sent: boolean;
  onEmail: (lead: Lead) => void;
}

export function LeadDialog({ lead, onClose, canEmail, sent, onEmail }: Props) {
  return (
    <Modal opened={lead !== null} onClose={onClose} title="Lead details" centered>
      {lead && (
        <>
          <dl className="pv-dl">
            <dt>Name</dt>
            <dd>{orDash(lead.name)}</dd>
            <dt>Email</dt>
            <dd>{orDash(lead.email)}</dd>
            <dt>Phone</dt>
            <dd>{leadPhone(lead)}</dd>
            <dt>Date & time</dt>
            <dd>{leadDate(lead.createdAt)}</dd>
            <dt>Message</dt>
            <dd className="pv-message-box">
              {lead.message !== undefined && lead.message !== '' ? lead.message : 'No message left.'}
            </dd>
          </dl>
          <Group justify="flex-end" mt="md">
            <Button
              variant="default"
              disabled={!canEmail}
              onClick={() => {
                onEmail(lead);
              }}
            >
              {sent ? 'Sent ✓' : 'Send email'}
            </Button>
            <Button onClick={onClose}>Close</Button>
          </Group>
        </>
      )}
    </Modal>
  );
}
