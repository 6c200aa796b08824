import { describe, expect, it } from 'vitest';
import type { VoiceCall } from '../voiceCall';
import { callsCsv, callsCsvName } from './callsCsv';

const HEADER = '"Started","From","To","Duration (s)","End reason","Recording consent"';

describe('calls CSV', () => {
  it.each<[string, VoiceCall, string]>([
    [
      'a quote inside an end reason is doubled',
      {
        id: 'c1',
        startedAt: '2026-03-04T15:07:00.000Z',
        fromE164: '+14155550123',
        toE164: '+14155550100',
        durationSec: 187,
        endReason: 'Caller said "bye"',
        recordingConsent: true,
      },
      '"2026-03-04T15:07:00.000Z","+14155550123","+14155550100","187","Caller said ""bye""","true"',
    ],
    [
      'missing and null values are empty quoted fields, false is written out',
      { id: 'c2', fromE164: '+442079460012', durationSec: 0, recordingConsent: false },
      '"","+442079460012","","0","","false"',
    ],
    ['consent null is empty too', { id: 'c3', recordingConsent: null }, '"","","","","",""'],
    [
      'commas and line breaks stay inside their quotes',
      { id: 'c4', endReason: 'transferred, then\ndropped' },
      '"","","","","transferred, then\ndropped",""',
    ],
  ])('%s', (_, call, row) => {
    expect(callsCsv([call])).toBe(`${HEADER}\n${row}`);
  });

  it('joins rows by a line feed with none at the end and no byte-order mark', () => {
    const csv = callsCsv([{ id: 'a' }, { id: 'b' }]);
    expect(csv.split('\n')).toHaveLength(3);
    expect(csv.endsWith('\n')).toBe(false);
    expect(csv.charCodeAt(0)).toBe('"'.charCodeAt(0));
    expect(callsCsv([])).toBe(HEADER);
  });

  it('names the file after the UTC date', () => {
    // Late evening in New York is already the next day in UTC.
    expect(callsCsvName(new Date('2026-03-04T23:30:00-05:00'))).toBe('voice-calls-2026-03-05.csv');
  });
});
