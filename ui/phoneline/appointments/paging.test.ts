import { describe, expect, it } from 'vitest';
import { appointmentPaging } from './paging';

describe('appointment paging', () => {
  it.each([
    [0, 73, { shown: true, text: '1–25 of 73', canGoNewer: false, canGoOlder: true }],
    [1, 73, { shown: true, text: '26–50 of 73', canGoNewer: true, canGoOlder: true }],
    [2, 73, { shown: true, text: '51–73 of 73', canGoNewer: true, canGoOlder: false }],
    [1, 50, { shown: true, text: '26–50 of 50', canGoNewer: true, canGoOlder: false }],
    [0, 25, { shown: false, text: '1–25 of 25', canGoNewer: false, canGoOlder: false }],
  ])('page %i of %i', (page, total, expected) => {
    expect(appointmentPaging(page, total)).toEqual(expected);
  });
});
