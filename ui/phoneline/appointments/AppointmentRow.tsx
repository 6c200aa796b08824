import { Tooltip } from '@mantine/core';
import { openExternalUrl } from '../../core/links/openExternalUrl';
import type { Appointment } from './api';
import { formatAppointmentTime, statusTone } from './appointmentFormat';
import { hasMapTarget, mapsSearchUrl, shownAddress } from './mapLink';

/** One booked visit: who, when, what and where, its status and the edit button. */
export function AppointmentRow({ appointment, onEdit }: { appointment: Appointment; onEdit: () => void }) {
  const name =
    appointment.customerName === undefined || appointment.customerName === ''
      ? 'Unknown caller'
      : appointment.customerName;
  const address = shownAddress(appointment);
  const service = appointment.serviceType ?? undefined;
  const hasDetails = service !== undefined || address !== undefined;
  return (
    <li className="pv-pl-appt-row">
      <div className="pv-pl-appt-who">
        <strong>{name}</strong>
        <span className="pv-muted">{appointment.customerPhone ?? ''}</span>
      </div>
      <div className="pv-pl-appt-what">
        <span>{formatAppointmentTime(appointment.scheduledAt, appointment.durationMinutes)}</span>
        {hasDetails && (
          <span className="pv-muted pv-pl-appt-details">
            {service}
            {service !== undefined && address !== undefined && ' · '}
            {address}
            {address !== undefined && appointment.addressVerified === false && (
              <span className="pv-pl-appt-unverified">unverified</span>
            )}
            {hasMapTarget(appointment) && (
              <Tooltip label="Open in Google Maps">
                <button
                  type="button"
                  className="pv-link-button pv-pl-appt-map"
                  aria-label={`map of ${name}’s address, open in Google Maps`}
                  onClick={() => {
                    openExternalUrl(mapsSearchUrl(appointment));
                  }}
                >
                  map
                </button>
              </Tooltip>
            )}
          </span>
        )}
      </div>
      <span className="pv-pl-appt-chip" data-tone={statusTone(appointment.status)}>
        {(appointment.status ?? '').toUpperCase()}
      </span>
      <button type="button" className="pv-button" onClick={onEdit} aria-label={`Edit appointment with ${name}`}>
        Edit
      </button>
    </li>
  );
}
