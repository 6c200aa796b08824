import { describe, expect, it } from 'vitest';
import type { ViewId } from '../permissions/views';
import {
  readRememberedPlace,
  rememberedPlaceKey,
  type RememberedPlace,
  type RestoreFacts,
  type RestoreStage,
  restoreStep,
  writeRememberedPlace,
} from './rememberedPlace';

const owner = new Set<ViewId>(['chat', 'account', 'support', 'settings', 'managebots', 'knowledge', 'leads']);
const member = new Set<ViewId>(['chat', 'account', 'support', 'settings']);
const facts = (patch: Partial<RestoreFacts> = {}): RestoreFacts => ({
  navigated: false,
  chatbotIds: ['bot-a', 'bot-b'],
  agentId: null,
  allowedViews: owner,
  permissionsLoading: false,
  ...patch,
});
const saved: RememberedPlace = { view: 'knowledge', agentId: 'bot-b' };

describe('restoreStep', () => {
  it.each<{ name: string; stage: RestoreStage; saved: RememberedPlace | null; facts: RestoreFacts; step: object }>([
    {
      name: 'nothing remembered',
      stage: { stage: 'bot' },
      saved: null,
      facts: facts(),
      step: { next: { stage: 'done' } },
    },
    {
      name: 'a conversation link (or the user) opened a view first',
      stage: { stage: 'bot' },
      saved,
      facts: facts({ navigated: true }),
      step: { next: { stage: 'done' } },
    },
    {
      name: 'the bot list still loading',
      stage: { stage: 'bot' },
      saved,
      facts: facts({ chatbotIds: undefined }),
      step: { next: { stage: 'bot' } },
    },
    {
      name: 'the remembered bot still there',
      stage: { stage: 'bot' },
      saved,
      facts: facts(),
      step: { next: { stage: 'view', agentId: 'bot-b' }, setAgent: 'bot-b' },
    },
    {
      name: 'the remembered bot deleted since',
      stage: { stage: 'bot' },
      saved: { view: 'knowledge', agentId: 'bot-gone' },
      facts: facts({ agentId: 'bot-a' }),
      step: { next: { stage: 'view', agentId: 'bot-a' } },
    },
    {
      name: 'the rights for the restored bot still loading',
      stage: { stage: 'view', agentId: 'bot-b' },
      saved,
      facts: facts({ agentId: 'bot-b', permissionsLoading: true }),
      step: { next: { stage: 'view', agentId: 'bot-b' } },
    },
    {
      name: 'the view still allowed',
      stage: { stage: 'view', agentId: 'bot-b' },
      saved,
      facts: facts({ agentId: 'bot-b' }),
      step: { next: { stage: 'done' }, setView: 'knowledge' },
    },
    {
      name: 'the view no longer allowed (the default stays)',
      stage: { stage: 'view', agentId: 'bot-b' },
      saved,
      facts: facts({ agentId: 'bot-b', allowedViews: member }),
      step: { next: { stage: 'done' } },
    },
    {
      name: 'a stored view name that is no view at all',
      stage: { stage: 'view', agentId: null },
      saved: { view: 'constructor', agentId: null },
      facts: facts(),
      step: { next: { stage: 'done' } },
    },
    {
      name: 'a link opened another bot before the view was restored',
      stage: { stage: 'view', agentId: 'bot-b' },
      saved,
      facts: facts({ agentId: 'bot-a', navigated: true }),
      step: { next: { stage: 'done' } },
    },
    {
      name: 'the user picked another bot before the view was restored',
      stage: { stage: 'view', agentId: 'bot-b' },
      saved,
      facts: facts({ agentId: 'bot-a' }),
      step: { next: { stage: 'done' } },
    },
  ])('$name', ({ stage, saved: place, facts: known, step }) => {
    expect(restoreStep(stage, place, known)).toEqual(step);
  });
});

describe('the stored place', () => {
  it('is kept per user and survives only in a readable form', () => {
    const storage = new Map<string, string>();
    const store = {
      getItem: (key: string) => storage.get(key) ?? null,
      setItem: (key: string, value: string) => void storage.set(key, value),
    };
    writeRememberedPlace(store, 'user-1', { view: 'leads', agentId: 'bot-a' });
    expect(readRememberedPlace(store, 'user-1')).toEqual({ view: 'leads', agentId: 'bot-a' });
    expect(readRememberedPlace(store, 'user-2')).toBeNull();
    expect(rememberedPlaceKey('user-1')).toMatch(/^palvinor-/);
    for (const damaged of ['{', '"leads"', '{"view":3}', 'null']) {
      storage.set(rememberedPlaceKey('user-3'), damaged);
      expect(readRememberedPlace(store, 'user-3')).toBeNull();
    }
  });
});
