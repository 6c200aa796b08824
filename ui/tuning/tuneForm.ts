import type { AiModel, Chatbot } from '../core/chatbots/chatbot';
import type { AiPrompt } from './api';
import { normalizeTrainingPolicy } from './trainingPolicy';

/** What the tune-bot view edits before it saves. */
export interface TuneForm {
  /** In the order they were chosen. */
  modelIds: string[];
  defaultModelId: string | null;
  selectedPromptId: string | null;
  text: string;
}

export function defaultModelOf(chatbot: Chatbot): string | null {
  return chatbot.aiModelId ?? chatbot.aiModel?.id ?? null;
}

/** Changes of any of these refill the form; unsaved edits survive every other refresh. */
export function formSignature(chatbot: Chatbot, promptsLoaded: boolean): string {
  return JSON.stringify([
    chatbot.id,
    chatbot.aiPromptId ?? null,
    chatbot.textPrompt ?? null,
    defaultModelOf(chatbot),
    (chatbot.availableModelIds ?? []).join(','),
    promptsLoaded,
  ]);
}

/** The bot's active prompt when it is among the loaded ones. */
export function activePromptOf(chatbot: Chatbot, prompts: readonly AiPrompt[]): AiPrompt | undefined {
  const id = chatbot.aiPromptId;
  return id ? prompts.find((prompt) => prompt.id === id) : undefined;
}

/** The prompt part of the form as the bot has it (also what Reset goes back to). */
export function promptFromChatbot(
  chatbot: Chatbot,
  prompts: readonly AiPrompt[],
): Pick<TuneForm, 'selectedPromptId' | 'text'> {
  const active = activePromptOf(chatbot, prompts);
  return { selectedPromptId: active?.id ?? null, text: active?.prompt ?? chatbot.textPrompt ?? '' };
}

export function formFromChatbot(chatbot: Chatbot, prompts: readonly AiPrompt[]): TuneForm {
  const botDefault = defaultModelOf(chatbot);
  const available = chatbot.availableModelIds ?? [];
  const modelIds = available.length > 0 ? [...available] : botDefault ? [botDefault] : [];
  return {
    modelIds,
    defaultModelId: botDefault ?? modelIds[0] ?? null,
    ...promptFromChatbot(chatbot, prompts),
  };
}

export function activeModels(models: readonly AiModel[] | undefined): AiModel[] {
  return (models ?? []).filter((model) => model.isActive !== false);
}

/** Models that may still be added: active, not chosen, and no-training when asked. */
export function addableModels(models: readonly AiModel[], form: TuneForm, noTrainingOnly: boolean): AiModel[] {
  return activeModels(models).filter(
    (model) =>
      !form.modelIds.includes(model.id) &&
      (!noTrainingOnly || normalizeTrainingPolicy(model.trainsOnUserData) === 'NO_TRAINING'),
  );
}

export function addModel(form: TuneForm, id: string): TuneForm {
  if (form.modelIds.includes(id)) return form;
  return { ...form, modelIds: [...form.modelIds, id], defaultModelId: form.defaultModelId ?? id };
}

/** The last model cannot go; taking away the default hands it to the first one left. */
export function removeModel(form: TuneForm, id: string): TuneForm {
  if (form.modelIds.length <= 1 || !form.modelIds.includes(id)) return form;
  const modelIds = form.modelIds.filter((known) => known !== id);
  const defaultModelId = form.defaultModelId === id ? (modelIds[0] ?? null) : form.defaultModelId;
  return { ...form, modelIds, defaultModelId };
}

/** What the open model list says when there is nothing to add. */
export function noModelsText(loading: boolean, models: readonly AiModel[], noTrainingOnly: boolean): string {
  if (loading) return 'Loading models…';
  if (activeModels(models).length === 0) return 'No models available.';
  return noTrainingOnly ? 'All eligible no-training models are selected.' : 'All available models are selected.';
}

export function creditText(model: AiModel): string | undefined {
  if (typeof model.messageCredit !== 'number') return undefined;
  return `${String(model.messageCredit)} credit${model.messageCredit > 1 ? 's' : ''}/msg`;
}
