import type { Appointment, AppointmentChanges, AppointmentStatus } from './api';

export const APPOINTMENT_STATUSES: readonly AppointmentStatus[] = ['booked', 'confirmed', 'canceled', 'completed'];

/** The dialog's fields as the inputs hold them. */
export interface AppointmentForm {
  customerName: string;
  customerPhone: string;
  customerAddress: string;
  scheduledAt: string;
  durationMinutes: string;
  serviceType: string;
  status: string;
  notes: string;
}

export type AppointmentField = keyof AppointmentForm;

const pad = (n: number) => String(n).padStart(2, '0');

/** A time as a local date-and-time field shows it (YYYY-MM-DDTHH:mm); empty when missing. */
export function toLocalInput(iso: string | undefined): string {
  if (iso === undefined) return '';
  const time = new Date(iso);
  if (Number.isNaN(time.getTime())) return '';
  return `${time.getFullYear()}-${pad(time.getMonth() + 1)}-${pad(time.getDate())}T${pad(time.getHours())}:${pad(time.getMinutes())}`;
}

/** A local date-and-time field's value as ISO 8601 UTC; nothing for an empty or partial one. */
export function fromLocalInput(text: string): string | undefined {
  if (!/^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}/.test(text)) return undefined;
  const time = new Date(text);
  return Number.isNaN(time.getTime()) ? undefined : time.toISOString();
}

export function formOf(appointment: Appointment): AppointmentForm {
  return {
    customerName: appointment.customerName ?? '',
    customerPhone: appointment.customerPhone ?? '',
    customerAddress: appointment.addressCanonical ?? appointment.customerAddress ?? '',
    scheduledAt: toLocalInput(appointment.scheduledAt),
    durationMinutes: appointment.durationMinutes === undefined ? '' : String(appointment.durationMinutes),
    serviceType: appointment.serviceType ?? '',
    status: appointment.status ?? '',
    notes: appointment.notes ?? '',
  };
}

const orNull = (text: string) => (text === '' ? null : text);

/**
 * The changes after the user typed `text` into `field`: the field's value replaces any
 * earlier one. A cleared time or duration is no change at all; the texts that may be
 * empty on the server (address, service type, notes) send an empty one as null.
 */
export function withEdit(changes: AppointmentChanges, field: AppointmentField, text: string): AppointmentChanges {
  const next: AppointmentChanges = { ...changes };
  switch (field) {
    case 'customerName':
    case 'customerPhone':
      next[field] = text;
      break;
    case 'customerAddress':
    case 'serviceType':
    case 'notes':
      next[field] = orNull(text);
      break;
    case 'scheduledAt': {
      const iso = fromLocalInput(text);
      if (iso === undefined) delete next.scheduledAt;
      else next.scheduledAt = iso;
      break;
    }
    case 'durationMinutes': {
      const minutes = text.trim() === '' ? Number.NaN : Number(text);
      if (Number.isFinite(minutes)) next.durationMinutes = minutes;
      else delete next.durationMinutes;
      break;
    }
    case 'status':
      if ((APPOINTMENT_STATUSES as readonly string[]).includes(text)) next.status = text as AppointmentStatus;
      else delete next.status;
      break;
  }
  return next;
}

export function hasChanges(changes: AppointmentChanges): boolean {
  return Object.keys(changes).length > 0;
}
