import { type QueryKey, useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { useEffect } from 'react';
import {
  adminsQuery,
  invitationsQuery,
  pendingDeletionRequestsQuery,
  reconcileSeats,
  seatAllowanceQuery,
  staffQuery,
} from './api';
import { activeSubscriptionQuery, plansQuery } from '../core/billing/plans';

export const useSeatAllowance = () => useQuery(seatAllowanceQuery());
export const useAdmins = (enabled: boolean) => useQuery({ ...adminsQuery(), enabled });
export const useInvitations = (enabled: boolean) => useQuery({ ...invitationsQuery(), enabled });
export const useDeletionRequests = (enabled: boolean) => useQuery({ ...pendingDeletionRequestsQuery(), enabled });
export const useStaff = () => useQuery(staffQuery());
/** Read only while the add-seats dialog is open. */
export const usePlans = (enabled: boolean) => useQuery({ ...plansQuery(), enabled });
export const useActiveSubscription = (enabled: boolean) => useQuery({ ...activeSubscriptionQuery(), enabled });

/** Brings the seat count in line once each time the view opens; what it says does not matter here. */
export function useReconcileSeatsOnOpen(manager: boolean): void {
  useEffect(() => {
    if (manager) reconcileSeats().catch(() => undefined);
  }, [manager]);
}

/** A change that, once it succeeded, reloads the lists it touched. */
export function useTeamChange<Args>(change: (args: Args) => Promise<unknown>, touches: readonly QueryKey[]) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: change,
    onSuccess: () => Promise.all(touches.map((queryKey) => client.invalidateQueries({ queryKey }))),
  });
}
