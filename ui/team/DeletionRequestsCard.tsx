import { Button, Modal, Text, Textarea } from '@mantine/core';
import { useState } from 'react';
import { failureText } from '../core/api/failureText';
import { chatbotListKey } from '../core/chatbots/api';
import { approveDeletion, type DeletionRequest, denyDeletion, teamKeys } from './api';
import { DialogButtons, ErrorLine } from './AdminDialogs';
import { denyBody, textOr } from './teamRules';
import { useDeletionRequests, useTeamChange } from './useTeam';

const stamp = (text: string | undefined) => {
  const time = text === undefined ? Number.NaN : Date.parse(text);
  return Number.isNaN(time) ? '—' : new Date(time).toLocaleString();
};

const TOUCHES = [teamKeys.deletionRequests, chatbotListKey];

/** Administrators' requests to delete a bot, which a manager approves or denies. */
export function DeletionRequestsCard() {
  const requests = useDeletionRequests(true);
  const [error, setError] = useState('');
  const [denying, setDenying] = useState<DeletionRequest | null>(null);
  const approve = useTeamChange(approveDeletion, TOUCHES);
  const items = requests.data ?? [];
  if (requests.isPending || items.length === 0) return null;

  return (
    <section className="pv-team-card pv-team-deletions" aria-labelledby="pv-team-deletions">
      <div className="pv-team-card-head">
        <h2 id="pv-team-deletions">Pending chatbot deletions</h2>
        <span className="pv-team-badge pv-team-badge-amber">{`${items.length} PENDING`}</span>
      </div>
      <p className="pv-team-sub">
        Admins have requested approval to delete the agents below. They keep serving traffic until you decide.
      </p>
      {error !== '' && (
        <p role="alert" className="pv-team-error">
          {error}
        </p>
      )}
      <ul className="pv-team-list">
        {items.map((request) => (
          <li key={request.id} className="pv-team-request">
            <div className="pv-team-who">
              <div className="pv-team-name">{request.chatbotName}</div>
              <div className="pv-team-sub">
                Requested by <strong>{textOr(request.requestedByName, request.requestedByEmail ?? '')}</strong>
                {` · ${stamp(request.requestedAt)} · Expires ${stamp(request.expiresAt)}`}
              </div>
              {request.reason && <div className="pv-team-reason">{`Reason from admin: ${request.reason}`}</div>}
            </div>
            <div className="pv-team-actions">
              <Button size="xs" variant="default" onClick={() => setDenying(request)}>
                Deny
              </Button>
              <Button
                size="xs"
                color="red"
                disabled={approve.isPending}
                onClick={() => {
                  setError('');
                  approve.mutate(request.id, {
                    onError: (failure) => setError(failureText(failure, 'Could not approve the request')),
                  });
                }}
              >
                Approve deletion
              </Button>
            </div>
          </li>
        ))}
      </ul>
      <DenyDialog request={denying} onClose={() => setDenying(null)} />
    </section>
  );
}

function DenyDialog({ request, onClose }: { request: DeletionRequest | null; onClose: () => void }) {
  const [reason, setReason] = useState('');
  const [error, setError] = useState('');
  const deny = useTeamChange(
    (args: { id: string; reason: string }) => denyDeletion(args.id, denyBody(args.reason)),
    TOUCHES,
  );
  const close = () => {
    setReason('');
    setError('');
    onClose();
  };
  return (
    <Modal opened={request !== null} onClose={close} title="Deny deletion request" centered>
      <Text size="sm">
        You are denying the request to delete <strong>{request?.chatbotName}</strong>. The agent stays active and the
        admin will be notified.
      </Text>
      <Textarea
        mt="sm"
        aria-label="Deny reason"
        placeholder="Optional: explain why this request is being denied (shared with the admin)."
        rows={3}
        maxLength={500}
        value={reason}
        onChange={(e) => setReason(e.currentTarget.value)}
      />
      <ErrorLine text={error} />
      <DialogButtons
        onCancel={close}
        label="Deny request"
        danger
        pending={deny.isPending}
        onConfirm={() =>
          request &&
          deny.mutate(
            { id: request.id, reason },
            { onSuccess: close, onError: (failure) => setError(failureText(failure, 'Could not deny the request')) },
          )
        }
      />
    </Modal>
  );
}
