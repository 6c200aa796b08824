import { describe, expect, it } from 'vitest';
import type { User } from '../session/user';
import {
  type Action,
  adminCan,
  type AssignedChatbot,
  AREAS,
  type AreaRights,
  areaRights,
  type Assignments,
} from './rights';
import { allowedViews, guardView, leadFormOn } from './views';

const loaded = (items: AssignedChatbot[]): Assignments => ({ status: 'loaded', items });
const memberAssignments = loaded([
  {
    id: 'b1',
    permissions: { chatLogs: { view: false }, knowledgeBase: { add: true, delete: true }, qna: { edit: 'yes' } },
  },
  { id: 'b2', permissions: { tuneBot: { view: true, edit: true } } },
]);

/** Each area's actions as a compact string: v a e d for granted, - for refused. */
function summary(rights: AreaRights): Record<string, string> {
  const letters: [Action, string][] = [
    ['view', 'v'],
    ['add', 'a'],
    ['edit', 'e'],
    ['delete', 'd'],
  ];
  return Object.fromEntries(
    AREAS.map((area) => [area, letters.map(([action, letter]) => (rights[area][action] ? letter : '-')).join('')]),
  );
}

const FULL = 'vaed';
const VIEW = 'v---';
const NONE = '----';
const everyArea = (s: string) => Object.fromEntries(AREAS.map((area) => [area, s]));
const BASE = ['chat', 'account', 'support', 'settings'];
const STAFF_VIEWS = [...BASE, 'managebots', 'dashboard', 'deploy', 'roi', 'phoneline'];

interface Case {
  name: string;
  user: User | null;
  assignments?: Assignments;
  agentId?: string | null;
  rights: Record<string, string>;
  views: string[];
  admin: string[];
}

const ALL_ADMIN_KEYS = [
  'chatbotCreation',
  'canDeleteChatbots',
  'chatLogs',
  'knowledgeBase',
  'configuration',
  'teamManagement',
  'billing',
  'voiceLine',
] as const;
const EVERY_VIEW = [
  ...STAFF_VIEWS,
  'history',
  'handoff',
  'leads',
  'knowledge',
  'gaps',
  'builder',
  'botsettings',
  'appearance',
  'aibuilder',
  'team',
  'billing',
];

const cases: Case[] = [
  {
    name: 'business owner',
    user: { type: 'BUSINESS_OWNER' },
    rights: everyArea(FULL),
    views: EVERY_VIEW,
    admin: [...ALL_ADMIN_KEYS],
  },
  {
    name: 'super admin',
    user: { type: 'SUPER_ADMIN' },
    rights: everyArea(FULL),
    views: EVERY_VIEW,
    admin: [...ALL_ADMIN_KEYS],
  },
  {
    name: 'admin without adminPermissions',
    user: { type: 'ADMIN' },
    rights: everyArea(FULL),
    views: EVERY_VIEW,
    admin: [...ALL_ADMIN_KEYS],
  },
  {
    name: 'admin with an empty adminPermissions object',
    user: { type: 'ADMIN', adminPermissions: {} },
    rights: { ...everyArea(VIEW), manageLeads: FULL },
    views: [...STAFF_VIEWS, 'history', 'handoff', 'leads', 'knowledge', 'gaps', 'builder', 'botsettings', 'appearance'],
    admin: [],
  },
  {
    name: 'admin with some keys granted and one set to a non-boolean',
    user: {
      type: 'ADMIN',
      adminPermissions: { chatLogs: true, billing: true, configuration: 'true' as unknown as boolean },
    },
    rights: { ...everyArea(VIEW), chatLogs: FULL, manageLeads: FULL },
    views: [
      ...STAFF_VIEWS,
      'history',
      'handoff',
      'leads',
      'knowledge',
      'gaps',
      'builder',
      'botsettings',
      'appearance',
      'billing',
    ],
    admin: ['chatLogs', 'billing'],
  },
  {
    name: 'team member on their first assigned bot (no active bot)',
    user: { type: 'TEAM_MEMBER' },
    assignments: memberAssignments,
    rights: { ...everyArea(VIEW), chatLogs: NONE, knowledgeBase: 'va-d' },
    views: [...BASE, 'leads', 'knowledge', 'builder', 'appearance'],
    admin: [],
  },
  {
    name: 'team member on their second assigned bot',
    user: { type: 'TEAM_MEMBER' },
    assignments: memberAssignments,
    agentId: 'b2',
    rights: { ...everyArea(VIEW), tuneBot: 'v-e-' },
    views: [...BASE, 'history', 'leads', 'knowledge', 'builder', 'appearance'],
    admin: [],
  },
  {
    name: 'team member whose assignment has no permissions',
    user: { type: 'TEAM_MEMBER' },
    assignments: loaded([{ id: 'b1' }]),
    rights: everyArea(NONE),
    views: BASE,
    admin: [],
  },
  {
    name: 'team member whose assignments failed to load',
    user: { type: 'TEAM_MEMBER' },
    assignments: { status: 'failed' },
    rights: everyArea(NONE),
    views: BASE,
    admin: [],
  },
  { name: 'unknown user type', user: { type: 'VISITOR' }, rights: everyArea(NONE), views: STAFF_VIEWS, admin: [] },
  { name: 'no user', user: null, rights: everyArea(NONE), views: STAFF_VIEWS, admin: [] },
];

describe('permission model', () => {
  it.each(cases)(
    '$name',
    ({ user, assignments = { status: 'loaded', items: [] }, agentId = null, rights, views, admin }) => {
      const computed = areaRights(user, assignments, agentId);
      expect(summary(computed)).toEqual(rights);
      // The lead form is on here; leads then depends on the manageLeads right only.
      expect([...allowedViews(user, computed, true)]).toEqual(views);
      expect(ALL_ADMIN_KEYS.filter((key) => adminCan(user, key))).toEqual(admin);
    },
  );

  it('never opens the owner-only views to a team member, even with full grants', () => {
    const full = { view: true, add: true, edit: true, delete: true };
    const user: User = { type: 'TEAM_MEMBER' };
    const rights = areaRights(
      user,
      loaded([{ id: 'b', permissions: Object.fromEntries(AREAS.map((a) => [a, full])) }]),
      'b',
    );
    expect([...allowedViews(user, rights, true)]).toEqual([
      ...BASE,
      'history',
      'leads',
      'knowledge',
      'builder',
      'appearance',
    ]);
  });

  it('offers leads only while the current bot has the lead form switched on', () => {
    const chatbots = [
      { id: 'on', appearance: '{"leadFormChecked":true}' },
      { id: 'text', appearance: '{"leadFormChecked":"true"}' },
      { id: 'broken', appearance: '{"leadFormChecked":tr' },
      { id: 'missing' },
    ];
    expect(leadFormOn(chatbots, null)).toBe(true);
    expect(leadFormOn(chatbots, 'gone')).toBe(true);
    expect(['text', 'broken', 'missing'].map((id) => leadFormOn(chatbots, id))).toEqual([false, false, false]);
    expect(leadFormOn([], null)).toBe(false);
    const owner: User = { type: 'BUSINESS_OWNER' };
    const rights = areaRights(owner, { status: 'loaded', items: [] }, null);
    expect(allowedViews(owner, rights, leadFormOn(chatbots, 'broken')).has('leads')).toBe(false);
  });

  it('moves to chat only when signed in, loaded, and the view is not allowed', () => {
    const allowed = new Set(['chat', 'history'] as const);
    const ready = { authenticated: true, loading: false };
    expect(guardView('history', allowed, ready)).toBe('history');
    expect(guardView('gaps', allowed, ready)).toBe('chat');
    expect(guardView('gaps', allowed, { ...ready, loading: true })).toBe('gaps');
    expect(guardView('gaps', allowed, { ...ready, authenticated: false })).toBe('gaps');
  });
});
