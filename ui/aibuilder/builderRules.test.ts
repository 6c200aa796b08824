import { describe, expect, it } from 'vitest';
import type { BuilderProposal } from './api';
import { proposalAction, proposalSummary, proposalTitle, shownMessages, statusColor } from './builderRules';

const proposal = (fields: Partial<BuilderProposal>): BuilderProposal => ({ id: 'p1', ...fields });

describe('proposalTitle', () => {
  it.each([
    [{ title: 'Rename to “Harbor”', mode: 'MODIFY' }, 'Rename to “Harbor”'],
    [{ mode: 'CREATE' }, 'New chatbot'],
    [{ title: '', mode: 'CREATE' }, 'New chatbot'],
    [{ mode: 'MODIFY' }, 'Changes'],
    [{}, 'Changes'],
  ])('%j is titled %j', (fields, title) => {
    expect(proposalTitle(proposal(fields))).toBe(title);
  });
});

describe('proposalAction', () => {
  it.each([
    [{ status: 'DRAFT' }, 'apply'],
    [{ status: 'DRAFT', approvalRequired: false }, 'apply'],
    [{ status: 'DRAFT', approvalRequired: true }, 'approve'],
    [{ status: 'APPLIED' }, 'rollback'],
    [{ status: 'FAILED' }, null],
    [{ status: 'EXPIRED' }, null],
    [{ status: 'ROLLED_BACK' }, null],
  ])('%j offers %s', (fields, action) => {
    expect(proposalAction(proposal(fields))).toBe(action);
  });
});

it('shows the plain summary first, else the summary, else a dash', () => {
  expect(proposalSummary(proposal({ plainLanguageSummary: 'Plain', summary: 'Technical' }))).toBe('Plain');
  expect(proposalSummary(proposal({ summary: 'Technical' }))).toBe('Technical');
  expect(proposalSummary(proposal({}))).toBe('—');
});

it('colours the status chips, with grey for any other status', () => {
  expect(['DRAFT', 'APPLIED', 'FAILED', 'EXPIRED', 'ROLLED_BACK', undefined].map(statusColor)).toEqual([
    '#DC6803',
    '#039855',
    '#D92D20',
    '#667085',
    '#667085',
    '#667085',
  ]);
});

it('never shows the service’s SYSTEM messages, and shows local ones last', () => {
  const shown = shownMessages(
    [
      { id: 's', role: 'SYSTEM', content: 'Run started' },
      { id: 'a', role: 'ASSISTANT', content: 'Hello' },
    ],
    [{ role: 'USER', content: 'Build a bot' }],
  );
  expect(shown.map((message) => message.content)).toEqual(['Hello', 'Build a bot']);
});
