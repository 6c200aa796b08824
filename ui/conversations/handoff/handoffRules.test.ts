import { describe, expect, it } from 'vitest';
import type { HandoffRequest, HandoffStatus } from './api';
import { groupHandoffs, handoffSubtitle, listRefreshMs, requestTexts, settleSelection } from './handoffRules';

const request = (id: string, status: HandoffStatus): HandoffRequest => ({
  id,
  status,
  createdAt: '2026-01-01T00:00:00Z',
});

describe('groupHandoffs', () => {
  it('keeps the server’s order inside each group and leaves out empty groups', () => {
    const groups = groupHandoffs([
      request('r1', 'RESOLVED'),
      request('p1', 'PENDING'),
      request('c1', 'CANCELLED'),
      request('p2', 'PENDING'),
    ]);
    expect(groups.map((group) => [group.heading, group.requests.map((r) => r.id)])).toEqual([
      ['NEEDS ATTENTION', ['p1', 'p2']],
      ['CLOSED', ['r1', 'c1']],
    ]);
  });

  it('shows only "CLOSED" for a list of resolved and cancelled requests', () => {
    expect(groupHandoffs([request('r', 'RESOLVED'), request('c', 'CANCELLED')]).map((g) => g.heading)).toEqual([
      'CLOSED',
    ]);
  });
});

describe('settleSelection', () => {
  const list = [request('a', 'PENDING'), request('b', 'RESOLVED')];
  it.each([
    ['nothing selected', null, 'a'],
    ['a listed request', 'b', 'b'],
    ['a request filtered away', 'gone', 'a'],
  ])('with %s holds %j', (_, selected, held) => {
    expect(settleSelection(list, selected)).toBe(held);
  });
  it('holds nothing for an empty list', () => {
    expect(settleSelection([], 'a')).toBeNull();
  });
});

describe('listRefreshMs', () => {
  it.each([
    ['PENDING', 8000],
    ['IN_PROGRESS', 8000],
    ['RESOLVED', 20000],
    ['CANCELLED', 20000],
  ] as const)('reloads every %s request each %i ms', (status, ms) => {
    expect(listRefreshMs(request('x', status))).toBe(ms);
  });
  it('reloads slowly with nothing selected', () => {
    expect(listRefreshMs(undefined)).toBe(20000);
  });
});

it('sums up the counts, with the average response only when given', () => {
  expect(handoffSubtitle(undefined)).toBe('Requests from visitors who asked for a human.');
  expect(handoffSubtitle({ byStatus: { pending: 2, inProgress: 1, resolved: 5 }, avgResponseTimeMinutes: 9.6 })).toBe(
    '2 pending · 1 in progress · 5 resolved · avg response 10m',
  );
  expect(handoffSubtitle({ byStatus: { pending: 0, inProgress: 0, resolved: 0 } })).toBe(
    '0 pending · 0 in progress · 0 resolved',
  );
});

it.each([
  [{ userName: 'Ann', userEmail: 'ann@x.io', userMessage: 'Help' }, ['Ann', 'Ann', 'ann@x.io', 'Help', 'Help']],
  [
    { userName: '', userEmail: 'ann@x.io', userMessage: '  ' },
    ['ann@x.io', 'Visitor', 'ann@x.io', '—', 'No message left.'],
  ],
  [
    { userName: ' ', userEmail: '', userMessage: undefined },
    ['Visitor', 'Visitor', 'No email provided', '—', 'No message left.'],
  ],
])('shows the fallbacks for a visitor’s empty fields: %j', (request, expected) => {
  const texts = requestTexts(request);
  expect([texts.rowName, texts.name, texts.email, texts.rowMessage, texts.message]).toEqual(expected);
});
