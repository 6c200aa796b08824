import { Button, Tooltip } from '@mantine/core';
import { useState } from 'react';
import { failureText } from '../core/api/failureText';
import { type AdminEntry, cancelInvitation, resendInvitation, teamKeys } from './api';
import { AdminPermissionsDialog, InviteAdminDialog, RemoveAdminDialog } from './AdminDialogs';
import { PersonAvatar } from './PersonAvatar';
import { personName } from './teamRules';
import { useAdmins, useInvitations, useTeamChange } from './useTeam';

const localDate = (text: string | undefined) => {
  const time = text === undefined ? Number.NaN : Date.parse(text);
  return Number.isNaN(time) ? '—' : new Date(time).toLocaleDateString();
};

interface Props {
  canAdd: boolean;
  inviteOpen: boolean;
  setInviteOpen: (open: boolean) => void;
}

/** The owner, the administrators with their permissions, and the invitations still waiting. */
export function AdminsCard({ canAdd, inviteOpen, setInviteOpen }: Props) {
  const admins = useAdmins(true);
  const invitations = useInvitations(true);
  const [editing, setEditing] = useState<AdminEntry | null>(null);
  const [removing, setRemoving] = useState<AdminEntry | null>(null);
  const [bandError, setBandError] = useState('');
  const resend = useTeamChange(resendInvitation, [teamKeys.invitations]);
  const cancel = useTeamChange(cancelInvitation, [teamKeys.invitations, teamKeys.canAdd]);
  const act = (change: typeof resend, id: string, fallback: string) => {
    setBandError('');
    change.mutate(id, { onError: (failure) => setBandError(failureText(failure, fallback)) });
  };

  const entries = admins.data ?? [];
  const owner = entries.find((entry) => entry.type === 'BUSINESS_OWNER');
  const others = entries.filter((entry) => entry.type !== 'BUSINESS_OWNER');
  const pending = invitations.data ?? [];
  const loading = admins.isPending || invitations.isPending;

  return (
    <section className="pv-team-card" aria-labelledby="pv-team-admins">
      {owner && (
        <div className="pv-team-row pv-team-owner">
          <PersonAvatar email={owner.email} name={personName(owner) || owner.email} position={0} owner />
          <div className="pv-team-who">
            <div className="pv-team-name">
              {personName(owner) ? `${personName(owner)} · ${owner.email}` : owner.email}
            </div>
            <div className="pv-team-sub">Account owner — full access, cannot be edited or removed</div>
          </div>
          <span className="pv-team-badge pv-team-badge-gold">BUSINESS OWNER</span>
        </div>
      )}
      <div className="pv-team-card-head">
        <h2 id="pv-team-admins">{others.length > 0 ? `Administrators (${others.length})` : 'Administrators'}</h2>
        <Tooltip label={canAdd ? 'Invite an administrator' : 'You have reached your seat limit.'}>
          <Button size="xs" disabled={!canAdd} onClick={() => setInviteOpen(true)}>
            + Invite admin
          </Button>
        </Tooltip>
      </div>
      {loading ? (
        <>
          <div className="pv-team-placeholder" />
          <div className="pv-team-placeholder" />
        </>
      ) : admins.isError ? (
        <p role="alert" className="pv-team-error">
          {failureText(admins.error, 'Could not load admins')}
        </p>
      ) : others.length === 0 ? (
        <p className="pv-team-empty">No administrators yet. Invite your first admin.</p>
      ) : (
        <ul className="pv-team-list">
          {others.map((admin, index) => {
            const name = personName(admin);
            return (
              <li key={admin.id} className="pv-team-row">
                <PersonAvatar email={admin.email} name={name || admin.email} position={index} />
                <div className="pv-team-who">
                  <div className="pv-team-name">
                    {name || admin.email}
                    {name && <span className="pv-team-muted"> · {admin.email}</span>}
                  </div>
                  <div className="pv-team-sub">Added {localDate(admin.createdAt)}</div>
                </div>
                <span className="pv-team-badge">ADMIN</span>
                <Tooltip label="Edit permissions">
                  <Button
                    size="xs"
                    variant="default"
                    onClick={() => setEditing(admin)}
                    aria-label={`Permissions of ${admin.email}`}
                  >
                    Permissions
                  </Button>
                </Tooltip>
                <Tooltip label="Remove admin">
                  <Button
                    size="xs"
                    color="red"
                    variant="light"
                    onClick={() => setRemoving(admin)}
                    aria-label={`Remove ${admin.email}`}
                  >
                    Remove
                  </Button>
                </Tooltip>
              </li>
            );
          })}
        </ul>
      )}
      <div className="pv-team-band">
        <h3>{`Pending invitations (${pending.length})`}</h3>
        {bandError !== '' && (
          <span role="alert" className="pv-team-error">
            {bandError}
          </span>
        )}
      </div>
      {!loading && pending.length === 0 && <p className="pv-team-empty">No pending invitations.</p>}
      <ul className="pv-team-list">
        {pending.map((invitation) => (
          <li key={invitation.id} className="pv-team-row">
            <div className="pv-team-who">
              <div className="pv-team-name">{invitation.email}</div>
              <div className="pv-team-sub">
                Sent {localDate(invitation.createdAt)} · Expires {localDate(invitation.expiresAt)}
              </div>
            </div>
            <span className="pv-team-badge pv-team-badge-amber">PENDING</span>
            <Button
              size="xs"
              variant="default"
              disabled={resend.isPending}
              aria-label={`Resend the invitation to ${invitation.email}`}
              onClick={() => act(resend, invitation.id, 'Could not resend the invitation')}
            >
              Resend
            </Button>
            <Button
              size="xs"
              color="red"
              variant="light"
              disabled={cancel.isPending}
              aria-label={`Cancel the invitation to ${invitation.email}`}
              onClick={() => act(cancel, invitation.id, 'Could not cancel the invitation')}
            >
              Cancel
            </Button>
          </li>
        ))}
      </ul>
      <InviteAdminDialog opened={inviteOpen} onClose={() => setInviteOpen(false)} />
      <AdminPermissionsDialog admin={editing} onClose={() => setEditing(null)} />
      <RemoveAdminDialog admin={removing} onClose={() => setRemoving(null)} />
    </section>
  );
}
