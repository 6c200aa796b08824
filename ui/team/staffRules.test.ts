import { describe, expect, it } from 'vitest';
import {
  accessOfMember,
  accessPayload,
  type AccessMap,
  allSelected,
  isFrozen,
  assignedSummary,
  type StaffMember,
  toggleAction,
  toggleAll,
  toggleArea,
  toggleChatbot,
} from './staffRules';

const rightsOf = (access: AccessMap) => access.get('acme') ?? expect.fail('acme is not enabled');
const VIEW = { view: true, add: false, edit: false, delete: false };
const OFF = { view: false, add: false, edit: false, delete: false };
const ALL = { view: true, add: true, edit: true, delete: true };

describe('the access editor', () => {
  it('reads stored rights over view-only and sends the knowledge base as Q&A too', () => {
    const access = accessOfMember({
      id: 'm',
      email: 'm@example.com',
      assignedBots: [
        { id: 'acme', name: 'Acme', permissions: { knowledgeBase: { add: true }, qna: { delete: true } } },
      ],
    });
    expect(accessPayload(access)).toEqual({
      chatbotIds: ['acme'],
      permissions: {
        acme: {
          chatLogs: VIEW,
          knowledgeBase: { ...VIEW, add: true },
          qna: { ...VIEW, add: true },
          manageLeads: VIEW,
          tuneBot: VIEW,
          appearance: VIEW,
        },
      },
    });
  });

  it('turns a row off when any action is on, and all on when none is', () => {
    let access = toggleChatbot(new Map(), 'acme');
    access = toggleArea(access, 'acme', 'chatLogs');
    expect(rightsOf(access).chatLogs).toEqual(OFF);
    access = toggleArea(access, 'acme', 'chatLogs');
    expect(rightsOf(access).chatLogs).toEqual(ALL);
  });

  it('mirrors every knowledge-base change into Q&A', () => {
    let access = toggleChatbot(new Map(), 'acme');
    access = toggleAction(access, 'acme', 'knowledgeBase', 'edit');
    access = toggleArea(access, 'acme', 'knowledgeBase');
    expect(rightsOf(access).qna).toEqual(rightsOf(access).knowledgeBase);
    expect(rightsOf(access).qna).toEqual(OFF);
  });

  it('drops a bot that is switched off, so an empty selection removes every assignment', () => {
    const member: StaffMember = { id: 'm', email: 'm@x.io', assignedBots: [{ id: 'acme', name: 'Acme' }] };
    expect(accessPayload(toggleChatbot(accessOfMember(member), 'acme'))).toEqual({ chatbotIds: [], permissions: {} });
  });
});

it.each([
  [[], 'No agents assigned'],
  [['A'], 'A'],
  [['A', 'B', 'C'], 'A +2 more'],
])('summarises %j as "%s"', (names, summary) => {
  expect(assignedSummary(names.map((name) => ({ id: name, name })))).toBe(summary);
});

it('selects every member but the frozen one from the header box', () => {
  const members: StaffMember[] = [
    { id: 'a', email: 'a@x.io' },
    { id: 'b', email: 'b@x.io', seatState: 'frozen' },
    { id: 'c', email: 'c@x.io' },
  ];
  expect(toggleAll(members, [])).toEqual(['a', 'c']);
  expect(allSelected(members, ['a', 'c'])).toBe(true);
  expect(toggleAll(members, ['a', 'c'])).toEqual([]);
  expect(allSelected(members.filter(isFrozen), [])).toBe(false);
});
