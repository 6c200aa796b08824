import '../core/records/records.css';
import './team.css';
import { Button, SegmentedControl, Tooltip } from '@mantine/core';
import { useState } from 'react';
import { useSessionStore } from '../core/session/sessionStore';
import { AddSeatsDialog } from './AddSeatsDialog';
import { AdminsCard } from './AdminsCard';
import { DeletionRequestsCard } from './DeletionRequestsCard';
import { StaffCard } from './StaffCard';
import { canManageTeam, seatLine } from './teamRules';
import { useReconcileSeatsOnOpen, useSeatAllowance } from './useTeam';

/** Seats, administrators, deletion requests and staff of the account. */
export default function TeamView() {
  const user = useSessionStore((state) => state.user);
  const manager = canManageTeam(user);
  const allowance = useSeatAllowance();
  const [filter, setFilter] = useState<string>('all');
  const [seatsOpen, setSeatsOpen] = useState(false);
  const [invitingAdmin, setInvitingAdmin] = useState(false);
  const [invitingStaff, setInvitingStaff] = useState(false);
  useReconcileSeatsOnOpen(manager);

  const canAdd = allowance.data?.canAdd ?? true;
  const seats = seatLine(allowance.data);
  const showAdmins = manager && filter !== 'staff';
  const showStaff = !manager || filter !== 'admins';

  return (
    <div className="pv-team">
      <header className="pv-team-header">
        <div>
          <h1>Team</h1>
          <p className="pv-team-sub">
            {`Invite and manage administrators and staff for your account.${seats === '' ? '' : ` ${seats}.`}`}
          </p>
        </div>
        {manager && (
          <div className="pv-team-actions">
            {!canAdd && (
              <Button variant="default" onClick={() => setSeatsOpen(true)}>
                + Add seats
              </Button>
            )}
            <Tooltip label={canAdd ? 'Invite a staff member' : 'You have reached your seat limit.'}>
              <Button
                disabled={!canAdd}
                onClick={() => {
                  // The staff card holds the invitation; show it when the filter hid it.
                  if (filter === 'admins') setFilter('all');
                  setInvitingStaff(true);
                }}
              >
                + Invite staff
              </Button>
            </Tooltip>
          </div>
        )}
      </header>
      {manager && !canAdd && (
        <p className="pv-team-note">
          You have reached your team seat limit — remove a member or click “+ Add seats” to buy more.
        </p>
      )}
      {manager && (
        <SegmentedControl
          className="pv-team-filter"
          aria-label="Show"
          value={filter}
          onChange={(value) => setFilter(value)}
          data={[
            { value: 'all', label: 'All' },
            { value: 'admins', label: 'Admins' },
            { value: 'staff', label: 'Staff' },
          ]}
        />
      )}
      {showAdmins && <DeletionRequestsCard />}
      {showAdmins && <AdminsCard canAdd={canAdd} inviteOpen={invitingAdmin} setInviteOpen={setInvitingAdmin} />}
      {showStaff && <StaffCard manager={manager} inviting={invitingStaff} onInvited={() => setInvitingStaff(false)} />}
      <AddSeatsDialog opened={seatsOpen} onClose={() => setSeatsOpen(false)} />
    </div>
  );
}
