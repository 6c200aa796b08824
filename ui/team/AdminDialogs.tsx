import { Button, Group, Modal, Text, Textarea, TextInput } from '@mantine/core';
import { useState } from 'react';
import { failureText } from '../core/api/failureText';
import { type AdminEntry, inviteAdmin, removeAdmin, teamKeys, updateAdminPermissions } from './api';
import { AdminPermissionChecklist } from './AdminPermissionChecklist';
import {
  adminInvitation,
  type AdminPermissions,
  DEFAULT_ADMIN_PERMISSIONS,
  isValidEmail,
  storedAdminPermissions,
} from './teamRules';
import { useTeamChange } from './useTeam';

function DialogButtons(props: {
  onCancel: () => void;
  label: string;
  pending: boolean;
  danger?: boolean;
  onConfirm: () => void;
}) {
  return (
    <Group justify="flex-end" mt="md">
      <Button variant="default" onClick={props.onCancel}>
        Cancel
      </Button>
      <Button color={props.danger ? 'red' : undefined} loading={props.pending} onClick={props.onConfirm}>
        {props.label}
      </Button>
    </Group>
  );
}

const ErrorLine = ({ text }: { text: string }) =>
  text === '' ? null : (
    <Text role="alert" c="red" size="sm" mt="sm">
      {text}
    </Text>
  );

export function InviteAdminDialog({ opened, onClose }: { opened: boolean; onClose: () => void }) {
  return (
    <Modal opened={opened} onClose={onClose} title="Invite administrator" centered size="lg">
      {opened && <InviteAdminForm onClose={onClose} />}
    </Modal>
  );
}

/** Mounted anew with each opening, so every field starts empty. */
function InviteAdminForm({ onClose }: { onClose: () => void }) {
  const [email, setEmail] = useState('');
  const [name, setName] = useState('');
  const [message, setMessage] = useState('');
  const [permissions, setPermissions] = useState<AdminPermissions>(DEFAULT_ADMIN_PERMISSIONS);
  const [error, setError] = useState('');
  const invite = useTeamChange(inviteAdmin, [teamKeys.admins, teamKeys.invitations, teamKeys.canAdd]);

  const send = () => {
    setError('');
    if (!isValidEmail(email)) {
      setError('Enter a valid email address.');
      return;
    }
    invite.mutate(adminInvitation(email, name, message, permissions), {
      onSuccess: onClose,
      onError: (failure) => {
        setError(failureText(failure, 'Could not send the invitation'));
      },
    });
  };

  return (
    <>
      <TextInput
        label="Email address"
        placeholder="jane@company.com"
        value={email}
        onChange={(e) => {
          setEmail(e.currentTarget.value);
        }}
      />
      <TextInput
        mt="sm"
        label="Full name (optional)"
        placeholder="John Doe"
        maxLength={100}
        value={name}
        onChange={(e) => {
          setName(e.currentTarget.value);
        }}
      />
      <Textarea
        mt="sm"
        label="Personal message (optional)"
        placeholder="Join me as an admin…"
        rows={3}
        maxLength={500}
        value={message}
        onChange={(e) => {
          setMessage(e.currentTarget.value);
        }}
      />
      <AdminPermissionChecklist value={permissions} onChange={setPermissions} />
      <ErrorLine text={error} />
      <DialogButtons onCancel={onClose} label="Send invitation" pending={invite.isPending} onConfirm={send} />
    </>
  );
}

export function AdminPermissionsDialog({ admin, onClose }: { admin: AdminEntry | null; onClose: () => void }) {
  return (
    <Modal opened={admin !== null} onClose={onClose} title={`Permissions — ${admin?.email ?? ''}`} centered size="lg">
      {admin && <AdminPermissionsForm key={admin.id} admin={admin} onClose={onClose} />}
    </Modal>
  );
}

function AdminPermissionsForm({ admin, onClose }: { admin: AdminEntry; onClose: () => void }) {
  const [permissions, setPermissions] = useState(() => storedAdminPermissions(admin.adminPermissions));
  const [error, setError] = useState('');
  const save = useTeamChange((next: AdminPermissions) => updateAdminPermissions(admin.id, next), [teamKeys.admins]);
  return (
    <>
      <AdminPermissionChecklist value={permissions} onChange={setPermissions} />
      <ErrorLine text={error} />
      <DialogButtons
        onCancel={onClose}
        label="Save changes"
        pending={save.isPending}
        onConfirm={() => {
          save.mutate(permissions, {
            onSuccess: onClose,
            onError: (failure) => {
              setError(failureText(failure, 'Could not update permissions'));
            },
          });
        }}
      />
    </>
  );
}

export function RemoveAdminDialog({ admin, onClose }: { admin: AdminEntry | null; onClose: () => void }) {
  return (
    <Modal opened={admin !== null} onClose={onClose} title="Remove administrator?" centered>
      {admin && <RemoveAdminForm key={admin.id} admin={admin} onClose={onClose} />}
    </Modal>
  );
}

function RemoveAdminForm({ admin, onClose }: { admin: AdminEntry; onClose: () => void }) {
  const [error, setError] = useState('');
  const remove = useTeamChange(removeAdmin, [teamKeys.admins, teamKeys.canAdd]);
  return (
    <>
      <Text size="sm">
        <strong>{admin.email}</strong> will immediately lose all administrative access.
      </Text>
      <ErrorLine text={error} />
      <DialogButtons
        onCancel={onClose}
        label="Remove admin"
        danger
        pending={remove.isPending}
        onConfirm={() => {
          remove.mutate(admin.id, {
            onSuccess: onClose,
            onError: (failure) => {
              setError(failureText(failure, 'Could not remove the admin'));
            },
          });
        }}
      />
    </>
  );
}

export { DialogButtons, ErrorLine };
