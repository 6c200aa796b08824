import { describe, expect, it } from 'vitest';
import { recordingsQuery } from './api';
import {
  chooseRecordings,
  formatDuration,
  recordingContentType,
  recordingsPollInterval,
  recordingStatusLook,
  recordingTitle,
  transcriptDraft,
} from './audioRules';

const file = (name: string, type = '') => ({ name, type });

describe('choosing recordings', () => {
  it.each([
    {
      case: 'twelve audio files keep the first ten',
      chosen: [],
      picked: Array.from({ length: 12 }, (_, i) => file(`take-${i + 1}.mp3`, 'audio/mpeg')),
      kept: Array.from({ length: 10 }, (_, i) => `take-${i + 1}.mp3`),
      dropped: false,
    },
    {
      case: 'a text file among them is dropped and the rest kept',
      chosen: [],
      picked: [file('a.wav', 'audio/wav'), file('notes.txt', 'text/plain'), file('b.FLAC')],
      kept: ['a.wav', 'b.FLAC'],
      dropped: true,
    },
    {
      case: 'a type of audio/ counts whatever the name',
      chosen: [],
      picked: [file('memo.opus', 'audio/ogg'), file('clip.mp4', 'video/mp4')],
      kept: ['memo.opus'],
      dropped: true,
    },
    {
      case: 'a pick goes after what was chosen before, still at most ten',
      chosen: Array.from({ length: 9 }, (_, i) => file(`old-${i}.m4a`)),
      picked: [file('new-1.webm'), file('new-2.ogg')],
      kept: [...Array.from({ length: 9 }, (_, i) => `old-${i}.m4a`), 'new-1.webm'],
      dropped: false,
    },
  ])('$case', ({ chosen, picked, kept, dropped }) => {
    const next = chooseRecordings(chosen, picked);
    expect(next.files.map((f) => f.name)).toEqual(kept);
    expect(next.dropped).toBe(dropped);
  });
});

describe('how a recording reads', () => {
  it.each([
    [61.6, '1:02'],
    [59.4, '0:59'],
    [119.6, '2:00'],
    [3600, '60:00'],
    [0, '–'],
    [undefined, '–'],
    [Number.NaN, '–'],
  ])('a duration of %s s shows %s', (seconds, text) => {
    expect(formatDuration(seconds)).toBe(text);
  });

  it.each([
    [{ title: 'Kickoff', fileName: 'a.wav' }, 'Kickoff'],
    [{ title: '  ', fileName: 'a.wav' }, 'a.wav'],
    [{}, 'Recording'],
  ])('%o is titled %s', (recording, title) => {
    expect(recordingTitle(recording)).toBe(title);
  });

  it.each([
    ['UPLOADING', 'Uploading', '#2970FF'],
    ['TRANSCRIBING', 'Transcribing', '#DC6803'],
    ['REVIEW', 'Ready to review', '#7A5AF8'],
    ['TRAINING', 'Training', '#DC6803'],
    ['TRAINED', 'Trained', '#039855'],
    ['FAILED', 'Failed', '#D92D20'],
    ['ARCHIVED', 'ARCHIVED', '#667085'],
  ])('%s reads "%s" in %s', (status, label, color) => {
    expect(recordingStatusLook(status)).toMatchObject({ label, color });
  });

  it('starts the review from the last edit, else from what was heard', () => {
    expect(transcriptDraft({ editedTranscript: 'edited', transcript: 'heard' })).toBe('edited');
    expect(transcriptDraft({ editedTranscript: '', transcript: '', rawTranscript: 'raw' })).toBe('raw');
    expect(transcriptDraft({})).toBe('');
  });

  it.each([
    [file('a.wav', 'audio/x-wav'), 'audio/x-wav'],
    [file('a.flac'), 'audio/flac'],
    [file('a.M4A'), 'audio/mp4'],
  ])('%o is sent as %s', (f, type) => {
    expect(recordingContentType(f)).toBe(type);
  });
});

describe('polling the recordings', () => {
  const interval = (statuses: string[] | undefined) => {
    const option = recordingsQuery('bot').refetchInterval;
    const data = statuses?.map((status, i) => ({ id: String(i), status }));
    return typeof option === 'function' ? option({ state: { data } } as never) : option;
  };

  it.each([
    [['TRAINED', 'UPLOADING'], 5000],
    [['REVIEW', 'TRANSCRIBING'], 5000],
    [['TRAINING'], 5000],
    [['REVIEW', 'TRAINED', 'FAILED'], false],
    [[], false],
    [undefined, false],
  ])('with %j it asks again every %s ms', (statuses, expected) => {
    expect(interval(statuses)).toBe(expected);
    expect(recordingsPollInterval(statuses?.map((status) => ({ status })))).toBe(expected);
  });
});
