import type { Appointment } from './api';

const MAPS_SEARCH = 'https://www.google.com/maps/search/?api=1&query=';

/** The address a row shows: the server's normalised one first, else the caller's words. */
export function shownAddress(appointment: Appointment): string | undefined {
  const address = appointment.addressCanonical ?? appointment.customerAddress ?? undefined;
  return address === '' ? undefined : address;
}

function hasCoordinates(appointment: Appointment): boolean {
  return Number.isFinite(appointment.addressLat) && Number.isFinite(appointment.addressLon);
}

/** Whether the row has anything to look up on the map. */
export function hasMapTarget(appointment: Appointment): boolean {
  return hasCoordinates(appointment) || shownAddress(appointment) !== undefined;
}

/**
 * The maps search for an appointment: its coordinates when it has both (they point at the
 * door, where an address may be ambiguous), else its address.
 */
export function mapsSearchUrl(appointment: Appointment): string {
  if (hasCoordinates(appointment)) {
    return `${MAPS_SEARCH}${String(appointment.addressLat)},${String(appointment.addressLon)}`;
  }
  // The caller's own words are encoded too: an "&" or "#" in them must not cut the address short.
  return MAPS_SEARCH + encodeURIComponent(shownAddress(appointment) ?? '');
}
