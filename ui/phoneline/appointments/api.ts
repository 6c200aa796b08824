import { queryOptions } from '@tanstack/react-query';
import { api, type ApiClient, type Envelope } from '../../core/api/ApiClient';
import { ApiError } from '../../core/api/ApiError';

export type AppointmentStatus = 'booked' | 'confirmed' | 'canceled' | 'completed';

export interface Appointment {
  id: string;
  customerName?: string;
  customerPhone?: string;
  scheduledAt?: string;
  durationMinutes?: number;
  serviceType?: string | null;
  customerAddress?: string | null;
  /** The server's normalised address; shown in preference to what the caller said. */
  addressCanonical?: string;
  /** False marks an address the server could not confirm. */
  addressVerified?: boolean;
  addressLat?: number;
  addressLon?: number;
  /** One of the four, or whatever else the server answers. */
  status?: string;
  notes?: string | null;
}

/** What an edit sends: only the fields the user changed. */
export type AppointmentChanges = Partial<{
  customerName: string;
  customerPhone: string;
  customerAddress: string | null;
  scheduledAt: string;
  durationMinutes: number;
  serviceType: string | null;
  status: AppointmentStatus;
  notes: string | null;
}>;

export type AppointmentView = 'today' | 'upcoming' | 'all';

export interface AppointmentsPage {
  appointments: Appointment[];
  total: number;
  enabled: boolean;
}

export const APPOINTMENT_PAGE_SIZE = 25;

export const appointmentKeys = {
  /** Every page of every view of a bot: what a saved edit refreshes. */
  ofChatbot: (chatbotId: string) => ['voice-appointments', chatbotId] as const,
  page: (chatbotId: string, view: AppointmentView, page: number) =>
    ['voice-appointments', chatbotId, view, page] as const,
};

export async function fetchAppointmentsPage(
  client: ApiClient,
  chatbotId: string,
  view: AppointmentView,
  page: number,
): Promise<AppointmentsPage> {
  const query = new URLSearchParams({
    view,
    take: String(APPOINTMENT_PAGE_SIZE),
    skip: String(page * APPOINTMENT_PAGE_SIZE),
  });
  const answer = await client.get<Envelope<{ appointments?: Appointment[]; total?: number; enabled?: boolean }>>(
    `/voice-line/appointments/${encodeURIComponent(chatbotId)}?${query.toString()}`,
  );
  const appointments = answer.data.appointments ?? [];
  return {
    appointments,
    total: answer.data.total ?? appointments.length,
    enabled: answer.data.enabled ?? true,
  };
}

export const appointmentsQuery = (chatbotId: string, view: AppointmentView, page: number) =>
  queryOptions({
    queryKey: appointmentKeys.page(chatbotId, view, page),
    queryFn: () => fetchAppointmentsPage(api, chatbotId, view, page),
  });

export async function updateAppointment(
  client: ApiClient,
  appointmentId: string,
  changes: AppointmentChanges,
): Promise<void> {
  await client.patch(`/voice-line/appointments/${encodeURIComponent(appointmentId)}`, changes);
}

/** The server's CSV of a view, as it made it; a refusal fails with its status. */
export async function fetchAppointmentsCsv(
  client: ApiClient,
  chatbotId: string,
  view: AppointmentView,
): Promise<string> {
  const response = await client.getRaw(
    `/voice-line/appointments/${encodeURIComponent(chatbotId)}/export.csv?view=${encodeURIComponent(view)}`,
  );
  if (!response.ok) throw new ApiError(`Export failed (${response.status})`, response.status);
  return response.text();
}
