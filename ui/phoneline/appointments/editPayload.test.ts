import { describe, expect, it } from 'vitest';
import type { AppointmentChanges } from './api';
import { type AppointmentField, formOf, fromLocalInput, toLocalInput, withEdit } from './editPayload';

const edits = (...steps: [AppointmentField, string][]): AppointmentChanges =>
  steps.reduce<AppointmentChanges>((changes, [field, text]) => withEdit(changes, field, text), {});

describe('appointment edit payload', () => {
  it.each<[string, [AppointmentField, string][], AppointmentChanges]>([
    ['only the notes emptied sends just notes null', [['notes', '']], { notes: null }],
    ['an emptied address is no address', [['customerAddress', '']], { customerAddress: null }],
    ['an emptied service type is null', [['serviceType', '']], { serviceType: null }],
    ['names and phones go as typed, blanks too', [['customerName', ' Ana ']], { customerName: ' Ana ' }],
    [
      'the last edit of a field wins',
      [
        ['notes', 'a'],
        ['notes', 'ab'],
      ],
      { notes: 'ab' },
    ],
    ['a duration is a number', [['durationMinutes', '45']], { durationMinutes: 45 }],
    [
      'a cleared duration takes its change back',
      [
        ['durationMinutes', '45'],
        ['durationMinutes', ''],
      ],
      {},
    ],
    [
      'a cleared time takes its change back',
      [
        ['scheduledAt', '2026-03-04T15:07'],
        ['scheduledAt', ''],
      ],
      {},
    ],
    ['a status is one of the four', [['status', 'confirmed']], { status: 'confirmed' }],
  ])('%s', (_, steps, expected) => {
    expect(edits(...steps)).toEqual(expected);
  });

  it('sends the local date-and-time field as UTC and shows a stored time in local form', () => {
    const local = '2026-03-04T15:07';
    const iso = fromLocalInput(local);
    expect(iso).toBe(new Date(2026, 2, 4, 15, 7).toISOString());
    expect(toLocalInput(iso)).toBe(local);
    expect(edits(['scheduledAt', local])).toEqual({ scheduledAt: iso });
  });

  it('starts the dialog from the address that was shown', () => {
    const form = formOf({
      id: 'a1',
      customerAddress: '350 fifth ave',
      addressCanonical: '350 5th Ave, New York, NY 10118, USA',
      notes: null,
      serviceType: null,
    });
    expect(form).toMatchObject({ customerAddress: '350 5th Ave, New York, NY 10118, USA', notes: '', serviceType: '' });
  });
});
