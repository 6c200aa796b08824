import { Button, Checkbox, Modal, Text, Tooltip } from '@mantine/core';
import { useQueryClient } from '@tanstack/react-query';
import { useState } from 'react';
import { failureText } from '../core/api/failureText';
import { deleteStaff, teamKeys } from './api';
import { DialogButtons, ErrorLine } from './AdminDialogs';
import { PersonAvatar } from './PersonAvatar';
import { StaffAccessDialog } from './StaffAccessDialog';
import { allSelected, assignedSummary, isFrozen, type StaffMember, staffDate, toggleAll } from './staffRules';
import { textOr } from './teamRules';
import { useStaff, useTeamChange } from './useTeam';

interface Props {
  manager: boolean;
  inviting: boolean;
  onInvited: () => void;
}

const NOT_A_MANAGER = 'You need Team Management permission';

/** The account's staff: who works on which agents, with their access and removal. */
export function StaffCard({ manager, inviting, onInvited }: Props) {
  const staff = useStaff();
  const client = useQueryClient();
  const [selected, setSelected] = useState<string[]>([]);
  const [editing, setEditing] = useState<StaffMember | null>(null);
  const [removing, setRemoving] = useState<StaffMember | null>(null);
  const [bulkOpen, setBulkOpen] = useState(false);
  const [bulkRunning, setBulkRunning] = useState(false);
  const [bulkError, setBulkError] = useState('');
  const [singleError, setSingleError] = useState('');
  const remove = useTeamChange(deleteStaff, [teamKeys.staff, teamKeys.canAdd]);
  const members = staff.data ?? [];

  // One after another, in the order they were picked; the first failure stops the run.
  const deleteSelected = async () => {
    setBulkRunning(true);
    setBulkError('');
    try {
      for (const id of selected) await deleteStaff(id);
      setSelected([]);
    } catch (failure) {
      setBulkError(failureText(failure, 'Could not delete the selected staff'));
    } finally {
      setBulkRunning(false);
      setBulkOpen(false);
      void client.invalidateQueries({ queryKey: teamKeys.staff });
      void client.invalidateQueries({ queryKey: teamKeys.canAdd });
    }
  };

  const rowLabel = (member: StaffMember) => textOr(member.name, member.email);
  const blockedWhy = (member: StaffMember, frozenText: string) =>
    !manager ? NOT_A_MANAGER : isFrozen(member) ? frozenText : undefined;

  return (
    <section className="pv-team-card" aria-labelledby="pv-team-staff">
      <div className="pv-team-card-head">
        {manager && members.length > 0 && (
          <Checkbox
            aria-label="Select all staff members"
            checked={allSelected(members, selected)}
            onChange={() => setSelected(toggleAll(members, selected))}
          />
        )}
        <h2 id="pv-team-staff">Staff members</h2>
        {selected.length > 0 ? (
          <div className="pv-team-actions">
            <span>{`${selected.length} selected`}</span>
            <Button size="xs" color="red" onClick={() => setBulkOpen(true)}>
              Delete selected
            </Button>
            <Button size="xs" variant="subtle" onClick={() => setSelected([])}>
              Clear
            </Button>
          </div>
        ) : (
          <span className="pv-team-badge">{`${members.length} ${members.length === 1 ? 'MEMBER' : 'MEMBERS'}`}</span>
        )}
      </div>
      {bulkError !== '' && (
        <p role="alert" className="pv-team-error">
          {bulkError}
        </p>
      )}
      {staff.isPending ? (
        <>
          <div className="pv-team-placeholder" />
          <div className="pv-team-placeholder" />
          <div className="pv-team-placeholder" />
        </>
      ) : staff.isError ? (
        <p role="alert" className="pv-team-error">
          {failureText(staff.error, 'Could not load staff')}
        </p>
      ) : members.length === 0 ? (
        <p className="pv-team-empty">No staff members yet. Invite a teammate to give them access to your agents.</p>
      ) : (
        <ul className="pv-team-list">
          {members.map((member, index) => {
            const picked = selected.includes(member.id);
            const frozen = isFrozen(member);
            const editBlocked = blockedWhy(member, 'Cannot edit a frozen staff member');
            const deleteBlocked = blockedWhy(member, 'Cannot delete a frozen staff member');
            return (
              <li key={member.id} className={picked ? 'pv-team-row pv-team-row-picked' : 'pv-team-row'}>
                {manager && (
                  <Checkbox
                    aria-label={`Select ${rowLabel(member)}`}
                    disabled={frozen}
                    checked={picked}
                    onChange={() =>
                      setSelected(picked ? selected.filter((id) => id !== member.id) : [...selected, member.id])
                    }
                  />
                )}
                <PersonAvatar email={member.email} name={rowLabel(member)} position={index} />
                <div className="pv-team-who">
                  <div className="pv-team-name">
                    {textOr(member.name, 'No name set')} <span className="pv-team-muted">· {member.email}</span>
                  </div>
                  <div className="pv-team-sub">
                    <span title={(member.assignedBots ?? []).map((bot) => bot.name).join(', ')}>
                      {assignedSummary(member.assignedBots)}
                    </span>
                    {` · Added ${staffDate(member.createdAt)}`}
                  </div>
                </div>
                {frozen ? (
                  <Tooltip label="This seat is frozen — upgrade your plan or update payment to restore access.">
                    <span className="pv-team-badge pv-team-badge-amber">
                      {typeof member.daysUntilDeletion === 'number'
                        ? `FROZEN · ${member.daysUntilDeletion}D LEFT`
                        : 'FROZEN'}
                    </span>
                  </Tooltip>
                ) : (
                  <span className="pv-team-badge pv-team-badge-green">ACTIVE</span>
                )}
                <Tooltip label={editBlocked ?? 'Edit agent access'}>
                  <Button
                    size="xs"
                    variant="default"
                    disabled={editBlocked !== undefined}
                    aria-label={`Manage access of ${rowLabel(member)}`}
                    onClick={() => setEditing(member)}
                  >
                    Manage access
                  </Button>
                </Tooltip>
                <Tooltip label={deleteBlocked ?? 'Delete staff member'}>
                  <Button
                    size="xs"
                    color="red"
                    variant="light"
                    disabled={deleteBlocked !== undefined || remove.isPending}
                    aria-label={`Delete ${rowLabel(member)}`}
                    onClick={() => {
                      setSingleError('');
                      setRemoving(member);
                    }}
                  >
                    Delete
                  </Button>
                </Tooltip>
              </li>
            );
          })}
        </ul>
      )}
      <StaffAccessDialog
        opened={inviting || editing !== null}
        member={inviting ? null : editing}
        onClose={() => (inviting ? onInvited() : setEditing(null))}
      />
      <Modal opened={removing !== null} onClose={() => setRemoving(null)} title="Delete staff member?" centered>
        <Text size="sm">
          This removes <strong>{removing && rowLabel(removing)}</strong> and all of their agent assignments. This cannot
          be undone.
        </Text>
        <ErrorLine text={singleError} />
        <DialogButtons
          onCancel={() => setRemoving(null)}
          label="Delete"
          danger
          pending={remove.isPending}
          onConfirm={() =>
            removing &&
            remove.mutate(removing.id, {
              onSuccess: () => {
                setSelected(selected.filter((id) => id !== removing.id));
                setRemoving(null);
              },
              onError: (failure) => setSingleError(failureText(failure, 'Could not delete the staff member')),
            })
          }
        />
      </Modal>
      <Modal opened={bulkOpen} onClose={() => setBulkOpen(false)} title="Delete staff members?" centered>
        <Text size="sm">
          This removes <strong>{selected.length}</strong>
          {` staff member${selected.length > 1 ? 's' : ''} and all of their agent assignments. This cannot be undone.`}
        </Text>
        <DialogButtons
          onCancel={() => setBulkOpen(false)}
          label={bulkRunning ? 'Deleting…' : 'Delete selected'}
          danger
          pending={bulkRunning}
          onConfirm={() => void deleteSelected()}
        />
      </Modal>
    </section>
  );
}
