import type { Chatbot } from '../core/chatbots/chatbot';
import type { AiPrompt } from './api';
import { defaultModelOf, type TuneForm } from './tuneForm';

/** One request a save or a clear sends. */
export type TuneRequest =
  | { op: 'setDefaultModel'; aiModelId: string }
  | { op: 'setAvailableModels'; availableModelIds: string[] }
  | { op: 'updatePrompt'; id: string; prompt?: string; isActive: boolean }
  | { op: 'setTextPrompt'; textPrompt: string | null };

/**
 * Either the requests to send together, or (for an edited system prompt, which
 * is never changed) the new custom prompt to create first.
 */
export type SavePlan =
  { kind: 'send'; requests: TuneRequest[] } | { kind: 'copySystemPrompt'; name: string; prompt: string };

const blankToNull = (text: string | null | undefined) => (text && text.trim() !== '' ? text.trim() : null);

function sameIds(a: readonly string[], b: readonly string[]): boolean {
  const sortedA = [...a].sort();
  const sortedB = [...b].sort();
  return sortedA.length === sortedB.length && sortedA.every((id, i) => id === sortedB[i]);
}

function promptRequests(form: TuneForm, chatbot: Chatbot, selected: AiPrompt | undefined): TuneRequest[] {
  const text = form.text;
  const isActive = selected !== undefined && chatbot.aiPromptId === selected.id;
  if (!selected) {
    const next = blankToNull(text);
    return next === blankToNull(chatbot.textPrompt)
      ? []
      : [{ op: 'setTextPrompt', textPrompt: next === null ? null : text }];
  }
  if (text.trim() === '') {
    const requests: TuneRequest[] = [];
    if (isActive) requests.push({ op: 'updatePrompt', id: selected.id, isActive: false });
    if (chatbot.textPrompt) requests.push({ op: 'setTextPrompt', textPrompt: null });
    return requests;
  }
  if (text.trim() !== selected.prompt.trim()) {
    return selected.type === 'CUSTOM' ? [{ op: 'updatePrompt', id: selected.id, prompt: text, isActive: true }] : [];
  }
  return isActive ? [] : [{ op: 'updatePrompt', id: selected.id, isActive: true }];
}

export function planSave(form: TuneForm, chatbot: Chatbot, prompts: readonly AiPrompt[]): SavePlan {
  const selected = prompts.find((prompt) => prompt.id === form.selectedPromptId);
  if (selected?.type === 'SYSTEM_GENERATED' && form.text.trim() !== '' && form.text.trim() !== selected.prompt.trim()) {
    return { kind: 'copySystemPrompt', name: selected.name, prompt: form.text };
  }
  const requests: TuneRequest[] = [];
  if (form.defaultModelId && form.defaultModelId !== defaultModelOf(chatbot)) {
    requests.push({ op: 'setDefaultModel', aiModelId: form.defaultModelId });
  }
  if (!sameIds(form.modelIds, chatbot.availableModelIds ?? [])) {
    requests.push({ op: 'setAvailableModels', availableModelIds: [...form.modelIds] });
  }
  requests.push(...promptRequests(form, chatbot, selected));
  return { kind: 'send', requests };
}

/** Clearing switches off the active prompt and drops the text prompt, each when there is one. */
export function planClear(chatbot: Chatbot): TuneRequest[] {
  const requests: TuneRequest[] = [];
  if (chatbot.aiPromptId) requests.push({ op: 'updatePrompt', id: chatbot.aiPromptId, isActive: false });
  if (chatbot.textPrompt) requests.push({ op: 'setTextPrompt', textPrompt: null });
  return requests;
}

/** Whether the delete button may act on the selected prompt. */
export function canDeletePrompt(selected: AiPrompt | undefined, chatbot: Chatbot, mayEdit: boolean): boolean {
  return mayEdit && selected?.type === 'CUSTOM' && selected.id !== chatbot.aiPromptId;
}
