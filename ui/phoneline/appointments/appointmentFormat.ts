import type { AppointmentView } from './api';

export const APPOINTMENT_VIEWS: readonly { id: AppointmentView; label: string }[] = [
  { id: 'today', label: 'Today' },
  { id: 'upcoming', label: 'Upcoming' },
  { id: 'all', label: 'All' },
];

const APPOINTMENT_TIME: Intl.DateTimeFormatOptions = {
  weekday: 'short',
  month: 'short',
  day: 'numeric',
  hour: 'numeric',
  minute: '2-digit',
};

/** "Tue, Mar 4, 3:07 PM · 30m" in the system locale; "—" for a missing time. */
export function formatAppointmentTime(iso: string | undefined, minutes: number | undefined, locale?: string): string {
  const time = iso === undefined ? Number.NaN : new Date(iso).getTime();
  const when = Number.isNaN(time) ? '—' : new Date(time).toLocaleString(locale, APPOINTMENT_TIME);
  return minutes === undefined ? when : `${when} · ${minutes}m`;
}

export function emptyAppointmentsText(view: AppointmentView): string {
  return `No ${view === 'all' ? '' : `${view} `}appointments.`;
}

const KNOWN_TONES = new Set(['booked', 'confirmed', 'canceled', 'completed']);

/** Which colours a status chip takes; statuses the program does not know look muted. */
export function statusTone(status: string | undefined): string {
  return status !== undefined && KNOWN_TONES.has(status) ? status : 'other';
}

/** The export's file name: the view and today's date in UTC. */
export function appointmentsCsvName(view: AppointmentView, now: Date): string {
  return `voice-appointments-${view}-${now.toISOString().slice(0, 10)}.csv`;
}
