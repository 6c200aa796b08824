import { describe, expect, it } from 'vitest';
import {
  downloadingText,
  readProgressEvent,
  tallyProgress,
  type DownloadTally,
  type UpdateProgressEvent,
} from './updateState';

function run(events: UpdateProgressEvent[]): (number | undefined)[] {
  let tally: DownloadTally = { received: 0 };
  return events.map((event) => {
    const next = tallyProgress(tally, event);
    tally = next.tally;
    return next.percent;
  });
}

interface ProgressCase {
  name: string;
  events: UpdateProgressEvent[];
  percents: (number | undefined)[];
}

describe('tallyProgress', () => {
  it.each<ProgressCase>([
    {
      name: '50 of 200 bytes is 25%',
      events: [
        { event: 'Started', data: { contentLength: 200 } },
        { event: 'Progress', data: { chunkLength: 50 } },
      ],
      percents: [undefined, 25],
    },
    {
      name: 'rounds to the nearest whole percent',
      events: [
        { event: 'Started', data: { contentLength: 3 } },
        { event: 'Progress', data: { chunkLength: 1 } },
        { event: 'Progress', data: { chunkLength: 1 } },
      ],
      percents: [undefined, 33, 67],
    },
    {
      name: 'never above 100 when more arrives than announced',
      events: [
        { event: 'Started', data: { contentLength: 100 } },
        { event: 'Progress', data: { chunkLength: 80 } },
        { event: 'Progress', data: { chunkLength: 80 } },
      ],
      percents: [undefined, 80, 100],
    },
    {
      name: 'no size announced: no percent',
      events: [
        { event: 'Started', data: {} },
        { event: 'Progress', data: { chunkLength: 10 } },
      ],
      percents: [undefined, undefined],
    },
    {
      name: 'a zero size counts as unknown',
      events: [
        { event: 'Started', data: { contentLength: 0 } },
        { event: 'Progress', data: { chunkLength: 10 } },
      ],
      percents: [undefined, undefined],
    },
  ])('$name', ({ events, percents }) => {
    expect(run(events)).toEqual(percents);
  });
});

describe('readProgressEvent', () => {
  it('takes the host’s two event shapes and nothing else', () => {
    expect(readProgressEvent({ event: 'Started', data: { contentLength: null } })).toEqual({
      event: 'Started',
      data: { contentLength: undefined },
    });
    expect(readProgressEvent({ event: 'Progress', data: { chunkLength: 5 } })).toEqual({
      event: 'Progress',
      data: { chunkLength: 5 },
    });
    expect(readProgressEvent({ event: 'Progress', data: {} })).toBeUndefined();
    expect(readProgressEvent('Progress')).toBeUndefined();
    expect(readProgressEvent(null)).toBeUndefined();
  });
});

describe('downloadingText', () => {
  it('shows the percent when known and an ellipsis when not', () => {
    expect(downloadingText({ phase: 'downloading', version: '1.0.3', percent: 25 })).toBe(
      'Downloading update 1.0.3 — 25%',
    );
    expect(downloadingText({ phase: 'downloading', version: '1.0.3' })).toBe('Downloading update 1.0.3…');
    expect(downloadingText({ phase: 'idle' })).toBeUndefined();
  });
});
