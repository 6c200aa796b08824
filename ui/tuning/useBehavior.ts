import { useQuery, useQueryClient } from '@tanstack/react-query';
import { useState } from 'react';
import { api } from '../core/api/ApiClient';
import { failureText } from '../core/api/failureText';
import { chatbotListKey } from '../core/chatbots/api';
import type { Chatbot } from '../core/chatbots/chatbot';
import { aiModelsQuery, chatbotKey, chatbotQuery } from '../core/chatbots/configuration';
import { useCurrentChatbot } from '../core/chatbots/useCurrentChatbot';
import { usePermissions } from '../core/permissions/usePermissions';
import { useTimedValue } from '../core/records/useTimedFlag';
import { aiPromptsKey, type AiPrompt, createPrompt, deletePrompt, promptsQuery, sendTuneRequest } from './api';
import { planClear, planSave, type TuneRequest } from './savePlan';
import { formFromChatbot, formSignature, promptFromChatbot, type TuneForm } from './tuneForm';

const SAVED_MARK_MS = 1600;

/** What the add-prompt dialog opens with, and what happens once the prompt exists. */
export interface PromptDraft {
  name: string;
  prompt: string;
  /** Created active, then the whole form is saved (an edited system prompt). */
  thenSave: boolean;
}

const EMPTY_FORM: TuneForm = { modelIds: [], defaultModelId: null, selectedPromptId: null, text: '' };

async function sendAll(chatbotId: string, requests: TuneRequest[]): Promise<void> {
  const results = await Promise.allSettled(requests.map((request) => sendTuneRequest(api, chatbotId, request)));
  const failed = results.find((result) => result.status === 'rejected');
  if (failed) throw failed.reason;
}

/** The "builder" view's state: the current bot's models and prompt, and their saving. */
export function useBehavior() {
  const queryClient = useQueryClient();
  const current = useCurrentChatbot();
  const chatbotId = current.chatbot?.id ?? '';
  const enabled = chatbotId !== '';
  const fresh = useQuery({ ...chatbotQuery(chatbotId), enabled });
  const chatbot: Chatbot | undefined = fresh.data?.id === chatbotId ? fresh.data : current.chatbot;
  const models = useQuery(aiModelsQuery());
  const custom = useQuery({ ...promptsQuery('custom', chatbotId), enabled });
  const system = useQuery({ ...promptsQuery('system', chatbotId), enabled });
  const customPrompts = custom.data ?? [];
  const systemPrompts = system.data ?? [];
  const prompts: AiPrompt[] = [...customPrompts, ...systemPrompts];
  const promptsLoaded = custom.isSuccess && system.isSuccess;
  const mayEdit = usePermissions().can('tuneBot', 'edit');

  const [form, setForm] = useState<TuneForm>(EMPTY_FORM);
  const [seen, setSeen] = useState<string | null>(null);
  const [noTrainingOnly, setNoTrainingOnly] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [savedMark, showSaved] = useTimedValue<true>(SAVED_MARK_MS);
  const [draft, setDraft] = useState<PromptDraft | null>(null);

  // Refill from the bot when what it holds changed; other refreshes keep the edits.
  const signature = chatbot ? formSignature(chatbot, promptsLoaded) : null;
  if (signature !== seen) {
    setSeen(signature);
    setForm(chatbot ? formFromChatbot(chatbot, prompts) : EMPTY_FORM);
    setError(null);
  }

  const refresh = (...keys: (readonly unknown[])[]) =>
    Promise.all(keys.map((queryKey) => queryClient.invalidateQueries({ queryKey })));
  const customKey = aiPromptsKey('custom', chatbotId);

  const run = async (work: () => Promise<void>, fallback: string) => {
    setBusy(true);
    try {
      await work();
      setError(null);
    } catch (failure) {
      setError(failureText(failure, fallback));
    } finally {
      setBusy(false);
    }
  };

  const sendForm = async (bot: Chatbot, edited: TuneForm, known: AiPrompt[]) => {
    const plan = planSave(edited, bot, known);
    if (plan.kind === 'copySystemPrompt') {
      setDraft({ name: plan.name, prompt: plan.prompt, thenSave: true });
      return;
    }
    await sendAll(bot.id, plan.requests);
    showSaved(true);
    await refresh(chatbotKey(bot.id), chatbotListKey, customKey);
  };

  const save = () => {
    if (!chatbot || !mayEdit) return;
    void run(() => sendForm(chatbot, form, prompts), 'Could not save changes');
  };

  /** Creates the dialog's prompt; throws for the dialog to show. */
  const addPrompt = async (name: string, text: string) => {
    if (!chatbot || !draft) return;
    const created = await createPrompt(api, { name, prompt: text, chatbotId: chatbot.id, isActive: draft.thenSave });
    const edited = { ...form, selectedPromptId: created.id, text: created.prompt };
    setDraft(null);
    setForm(edited);
    if (draft.thenSave) {
      // The bot is read again only after the rest is saved, so the refill cannot drop the model edits.
      await queryClient.invalidateQueries({ queryKey: customKey });
      await run(
        () => sendForm({ ...chatbot, aiPromptId: created.id }, edited, [created, ...prompts]),
        'Could not save changes',
      );
    } else {
      await refresh(customKey, chatbotKey(chatbot.id));
    }
  };

  const removeSelected = () => {
    const selected = prompts.find((prompt) => prompt.id === form.selectedPromptId);
    if (!chatbot || !selected) return;
    void run(async () => {
      await deletePrompt(api, selected.id);
      setForm((now) => ({ ...now, ...promptFromChatbot(chatbot, prompts) }));
      await refresh(customKey);
    }, 'Could not delete prompt');
  };

  const clear = () => {
    if (!chatbot) return;
    const requests = planClear(chatbot);
    const empty = () => {
      setForm((now) => ({ ...now, selectedPromptId: null, text: '' }));
    };
    if (requests.length === 0) {
      empty();
      return;
    }
    void run(async () => {
      await sendAll(chatbot.id, requests);
      empty();
      await refresh(chatbotKey(chatbot.id), chatbotListKey);
    }, 'Could not clear prompt');
  };

  const reset = () => {
    if (chatbot) setForm((now) => ({ ...now, ...promptFromChatbot(chatbot, prompts) }));
  };

  const cancel = () => {
    if (!chatbot) return;
    setForm(formFromChatbot(chatbot, prompts));
    setError(null);
    void fresh.refetch();
  };

  return {
    chatbot,
    empty: current.empty,
    models: models.data ?? [],
    modelsLoading: models.isPending,
    customPrompts,
    systemPrompts,
    prompts,
    promptsLoaded,
    form,
    setForm,
    noTrainingOnly,
    setNoTrainingOnly,
    mayEdit,
    busy,
    error,
    savedMark: savedMark !== null,
    draft,
    openDraft: (next: PromptDraft) => {
      setDraft(next);
    },
    closeDraft: () => {
      setDraft(null);
    },
    addPrompt,
    save,
    removeSelected,
    clear,
    reset,
    cancel,
  };
}

export type Behavior = ReturnType<typeof useBehavior>;
