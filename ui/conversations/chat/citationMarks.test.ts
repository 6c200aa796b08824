import { describe, expect, it } from 'vitest';
import { splitCitationMarks, stripS3Links } from './citationMarks';

const t = (text: string) => ({ kind: 'text', text });
const m = (n: number) => ({ kind: 'mark', n });

describe('splitCitationMarks', () => {
  it.each([
    {
      answer: 'Returns take 30 days [1] and refunds [3].',
      count: 2,
      want: [t('Returns take 30 days '), m(1), t(' and refunds [3].')],
    },
    { answer: 'Full-width【2】marks', count: 2, want: [t('Full-width'), m(2), t('marks')] },
    { answer: '[1][2]', count: 2, want: [m(1), m(2)] },
    { answer: 'No marks without citations [1]', count: 0, want: [t('No marks without citations [1]')] },
    { answer: '[0] and [100] and [12]', count: 12, want: [t('[0] and [100] and '), m(12)] },
    { answer: 'See [the guide](s3://bucket/guide.pdf) [1]', count: 1, want: [t('See the guide '), m(1)] },
    { answer: '', count: 3, want: [] },
  ])('$answer with $count citations', ({ answer, count, want }) => {
    expect(splitCitationMarks(answer, count)).toEqual(want);
  });
});

describe('stripS3Links', () => {
  it('keeps web links and replaces storage links by their text', () => {
    expect(stripS3Links('[a](https://x.example) [b](s3://k/b.pdf)')).toBe('[a](https://x.example) b');
    expect(stripS3Links('[c](S3://k/c.pdf)')).toBe('c');
  });
});
