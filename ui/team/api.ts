import { queryOptions } from '@tanstack/react-query';
import { api, type ApiClient, type Envelope } from '../core/api/ApiClient';
import { refreshOn } from '../core/queries/refresh';
import type { AdminPermissionKey } from '../core/session/user';
import type { AccessMap, StaffMember } from './staffRules';
import { accessPayload } from './staffRules';
import type { AdminPermissions, SeatAllowance } from './teamRules';

export interface AdminEntry {
  id: string;
  type?: string;
  email: string;
  firstName?: string;
  lastName?: string;
  createdAt?: string;
  adminPermissions?: Partial<Record<AdminPermissionKey, boolean>> | null;
}

export interface PendingInvitation {
  id: string;
  email: string;
  createdAt?: string;
  expiresAt?: string;
}

export interface DeletionRequest {
  id: string;
  chatbotName: string;
  requestedByName?: string;
  requestedByEmail?: string;
  requestedAt?: string;
  expiresAt?: string;
  reason?: string;
}

export const teamKeys = {
  canAdd: ['team-can-add'] as const,
  admins: ['admins'] as const,
  invitations: ['admin-invitations'] as const,
  deletionRequests: ['deletion-requests'] as const,
  pendingDeletionRequests: ['deletion-requests', 'PENDING'] as const,
  staff: ['staff'] as const,
};

refreshOn('billingReturn', teamKeys.canAdd);

/** A missing answer leaves the buttons on: the server's refusal then says why. */
async function getSeatAllowance(client: ApiClient): Promise<SeatAllowance> {
  const answer = await client.get<Envelope<Partial<SeatAllowance> | null>>('/staff/can-add');
  const data = answer.data ?? {};
  return { canAdd: data.canAdd ?? true, limit: data.limit ?? -1, currentUsage: data.currentUsage ?? 0 };
}

export const seatAllowanceQuery = () =>
  queryOptions({ queryKey: teamKeys.canAdd, queryFn: () => getSeatAllowance(api) });

export const adminsQuery = () =>
  queryOptions({
    queryKey: teamKeys.admins,
    queryFn: async () =>
      (await api.get<Envelope<{ admins?: AdminEntry[] }>>('/admin-invitation/list')).data.admins ?? [],
  });

export const invitationsQuery = () =>
  queryOptions({
    queryKey: teamKeys.invitations,
    queryFn: async () =>
      (await api.get<Envelope<{ invitations?: PendingInvitation[] }>>('/admin-invitation/invitations')).data
        .invitations ?? [],
  });

export const pendingDeletionRequestsQuery = () =>
  queryOptions({
    queryKey: teamKeys.pendingDeletionRequests,
    queryFn: async () =>
      (await api.get<Envelope<{ items?: DeletionRequest[] }>>('/chatbot-deletion-requests?status=PENDING')).data
        .items ?? [],
    staleTime: 30_000,
  });

export const staffQuery = () =>
  queryOptions({
    queryKey: teamKeys.staff,
    queryFn: async () => (await api.get<Envelope<{ items?: StaffMember[] }>>('/staff')).data.items ?? [],
    // Invitees join by their own link, so the list is read afresh whenever it is shown.
    staleTime: 0,
  });

export const reconcileSeats = () => api.post('/staff/reconcile-team-seats');

export const inviteAdmin = (body: { email: string; name?: string; message?: string; permissions: AdminPermissions }) =>
  api.post('/admin-invitation/invite', body);
export const updateAdminPermissions = (adminId: string, permissions: AdminPermissions) =>
  api.patch(`/admin-invitation/${encodeURIComponent(adminId)}/permissions`, { permissions });
export const removeAdmin = (adminId: string) => api.delete(`/admin-invitation/remove/${encodeURIComponent(adminId)}`);
export const resendInvitation = (id: string) => api.post(`/admin-invitation/resend/${encodeURIComponent(id)}`);
export const cancelInvitation = (id: string) => api.delete(`/admin-invitation/cancel/${encodeURIComponent(id)}`);
export const approveDeletion = (id: string) =>
  api.post(`/chatbot-deletion-requests/${encodeURIComponent(id)}/approve`, {});
export const denyDeletion = (id: string, body: { denyReason?: string }) =>
  api.post(`/chatbot-deletion-requests/${encodeURIComponent(id)}/deny`, body);

export const inviteStaff = (email: string, name: string, access: AccessMap) =>
  api.post('/staff/invite', {
    email: email.trim(),
    ...(name.trim() !== '' && { name: name.trim() }),
    ...accessPayload(access),
  });
export const assignStaff = (staffId: string, access: AccessMap) =>
  api.post(`/staff/${encodeURIComponent(staffId)}/assign`, accessPayload(access));
export const deleteStaff = (staffId: string) => api.delete(`/staff/${encodeURIComponent(staffId)}`);

export const createSeatCheckout = (body: {
  customerId: string;
  addonPlanId: string;
  stripePriceId: string;
  quantity: number;
  successUrl: string;
  cancelUrl: string;
}) => api.post<Envelope<{ sessionUrl?: string }>>('/stripe/create-addon-checkout-session', body);
