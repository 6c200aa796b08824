import { describe, expect, it } from 'vitest';
import type { Chatbot } from '../core/chatbots/chatbot';
import type { AiPrompt } from './api';
import { canDeletePrompt, planClear, planSave, type TuneRequest } from './savePlan';
import { addModel, formFromChatbot, removeModel, type TuneForm } from './tuneForm';

const custom: AiPrompt = { id: 'c1', name: 'Support tone', prompt: 'Be kind.', type: 'CUSTOM' };
const other: AiPrompt = { id: 'c2', name: 'Pirate', prompt: 'Say ahoy.', type: 'CUSTOM' };
const system: AiPrompt = { id: 's1', name: 'Friendly support', prompt: 'Be warm.', type: 'SYSTEM_GENERATED' };
const prompts = [custom, other, system];
const bot: Chatbot = {
  id: 'b1',
  name: 'Acme',
  aiModelId: 'm1',
  availableModelIds: ['m1', 'm2'],
  aiPromptId: 'c1',
  textPrompt: null,
};

const sent = (form: Partial<TuneForm>, chatbot: Chatbot = bot): TuneRequest[] | string => {
  const plan = planSave({ ...formFromChatbot(chatbot, prompts), ...form }, chatbot, prompts);
  return plan.kind === 'send' ? plan.requests : `copy ${plan.name}: ${plan.prompt}`;
};

describe('planSave', () => {
  it.each<[string, Partial<TuneForm>, Chatbot, TuneRequest[] | string]>([
    ['nothing changed', {}, bot, []],
    ['a new default', { defaultModelId: 'm2' }, bot, [{ op: 'setDefaultModel', aiModelId: 'm2' }]],
    ['the same models in another order', { modelIds: ['m2', 'm1'] }, bot, []],
    [
      'one more model',
      { modelIds: ['m1', 'm2', 'm3'] },
      bot,
      [{ op: 'setAvailableModels', availableModelIds: ['m1', 'm2', 'm3'] }],
    ],
    [
      'the active custom prompt edited',
      { text: 'Be kinder.' },
      bot,
      [{ op: 'updatePrompt', id: 'c1', prompt: 'Be kinder.', isActive: true }],
    ],
    ['only blanks around the same text', { text: '  Be kind.\n' }, bot, []],
    [
      'another custom prompt picked as it is',
      { selectedPromptId: 'c2', text: 'Say ahoy.' },
      bot,
      [{ op: 'updatePrompt', id: 'c2', isActive: true }],
    ],
    [
      'a system prompt picked as it is',
      { selectedPromptId: 's1', text: 'Be warm.' },
      bot,
      [{ op: 'updatePrompt', id: 's1', isActive: true }],
    ],
    [
      'a system prompt edited',
      { selectedPromptId: 's1', text: 'Be warmer.' },
      bot,
      'copy Friendly support: Be warmer.',
    ],
    [
      'the active prompt emptied, with a text prompt too',
      { text: ' ' },
      { ...bot, textPrompt: 'Old' },
      [
        { op: 'updatePrompt', id: 'c1', isActive: false },
        { op: 'setTextPrompt', textPrompt: null },
      ],
    ],
    ['an inactive prompt emptied', { selectedPromptId: 'c2', text: '' }, bot, []],
    [
      'no prompt and a new text',
      { selectedPromptId: null, text: ' Be brief. ' },
      bot,
      [{ op: 'setTextPrompt', textPrompt: ' Be brief. ' }],
    ],
    [
      'no prompt, a blank editor and a text prompt',
      { selectedPromptId: null, text: '' },
      { ...bot, aiPromptId: null, textPrompt: 'Old' },
      [{ op: 'setTextPrompt', textPrompt: null }],
    ],
    [
      'no prompt, a blank editor and no text prompt',
      { selectedPromptId: null, text: '' },
      { ...bot, aiPromptId: null },
      [],
    ],
  ])('%s', (_, form, chatbot, expected) => {
    expect(sent(form, chatbot)).toEqual(expected);
  });
});

describe('the form', () => {
  it('opens a bot with only a default model on that model, and its active prompt', () => {
    expect(
      formFromChatbot({ id: 'b', name: 'B', aiModel: { id: 'm9', name: 'M9' }, aiPromptId: 'c2' }, prompts),
    ).toEqual({
      modelIds: ['m9'],
      defaultModelId: 'm9',
      selectedPromptId: 'c2',
      text: 'Say ahoy.',
    });
    expect(formFromChatbot({ id: 'b', name: 'B', aiPromptId: 'gone', textPrompt: 'Free text' }, prompts)).toMatchObject(
      {
        modelIds: [],
        defaultModelId: null,
        selectedPromptId: null,
        text: 'Free text',
      },
    );
  });

  it('keeps at least one model and moves the default off a removed one', () => {
    const one: TuneForm = { modelIds: [], defaultModelId: null, selectedPromptId: null, text: '' };
    const withTwo = addModel(addModel(one, 'm1'), 'm2');
    expect(withTwo).toMatchObject({ modelIds: ['m1', 'm2'], defaultModelId: 'm1' });
    const withOne = removeModel(withTwo, 'm1');
    expect(withOne).toMatchObject({ modelIds: ['m2'], defaultModelId: 'm2' });
    expect(removeModel(withOne, 'm2')).toBe(withOne);
  });
});

describe('clearing and deleting', () => {
  it.each<[Chatbot, TuneRequest[]]>([
    [bot, [{ op: 'updatePrompt', id: 'c1', isActive: false }]],
    [{ ...bot, aiPromptId: null, textPrompt: 'Old' }, [{ op: 'setTextPrompt', textPrompt: null }]],
    [{ ...bot, aiPromptId: null }, []],
  ])('clears %#', (chatbot, expected) => {
    expect(planClear(chatbot)).toEqual(expected);
  });

  it.each([
    [other, true, true],
    [custom, true, false],
    [system, true, false],
    [other, false, false],
    [undefined, true, false],
  ])('deletes %j with edit rights %s: %s', (selected, mayEdit, expected) => {
    expect(canDeletePrompt(selected, bot, mayEdit)).toBe(expected);
  });
});
