import { useQuery, useQueryClient } from '@tanstack/react-query';
import { useState } from 'react';
import { api } from '../core/api/ApiClient';
import { failureText } from '../core/api/failureText';
import { useActiveBotStore } from '../core/activeBot/activeBotStore';
import { chatbotListKey, deleteChatbot, setBotsActive } from '../core/chatbots/api';
import { chatbotKey, chatbotQuery, renameChatbot } from '../core/chatbots/configuration';
import type { Chatbot } from '../core/chatbots/chatbot';
import { useCurrentChatbot } from '../core/chatbots/useCurrentChatbot';
import { config } from '../core/config';
import { useKeyedState } from '../core/records/useKeyedState';
import { useTimedValue } from '../core/records/useTimedFlag';
import {
  addWhitelistEmail,
  listDomains,
  registerDomain,
  removeWhitelistEmail,
  toggleWhitelist,
  updateDomainSettings,
  verifyDomain,
} from './api';
import { connectDomain, saveAccess } from './saveSequences';
import { formOf, nameToSave, planAccess, type SectionKey, securitySettings, type SettingsForm } from './settingsRules';

const SAVED_BADGE_MS = 1800;

/** Whether a save counts as done ("SAVED" shows) or only refreshes the bot. */
type SaveResult = 'saved' | 'refreshed';

/**
 * The bot settings of the current bot: the form (refilled from each new copy
 * of the bot), one save per section, the branded-domain flow and deletion.
 */
export function useBotSettings() {
  const queryClient = useQueryClient();
  const current = useCurrentChatbot();
  const chatbotId = current.chatbot?.id;
  const record = useQuery({ ...chatbotQuery(chatbotId ?? ''), enabled: chatbotId !== undefined });
  const chatbot = chatbotId === undefined ? undefined : record.data;

  // Each changed copy of the bot refills the form and clears the lines about the last one.
  const copy = `${chatbot?.id ?? ''}|${chatbot?.updatedAt ?? ''}`;
  const [form, setForm] = useKeyedState<SettingsForm>(copy, formOf(chatbot));
  const [domainMessage, setDomainMessage] = useKeyedState<string | null>(copy, null);
  const [error, setError] = useKeyedState<string | null>(copy, null);
  const [saved, showSaved] = useTimedValue<true>(SAVED_BADGE_MS);
  const [busy, setBusy] = useState<SectionKey | null>(null);

  const edit = (change: Partial<SettingsForm>) => {
    setForm((before) => ({ ...before, ...change }));
  };

  const refreshBot = async (id: string) => {
    await queryClient.invalidateQueries({ queryKey: chatbotKey(id) });
  };

  const save = async (section: SectionKey, work: (bot: Chatbot) => Promise<SaveResult>) => {
    if (!chatbot) {
      setError('No agent selected');
      return;
    }
    setBusy(section);
    try {
      const result = await work(chatbot);
      if (result === 'saved') {
        await Promise.all([refreshBot(chatbot.id), queryClient.invalidateQueries({ queryKey: chatbotListKey })]);
        setError(null);
        showSaved(true);
      }
    } catch (failure) {
      setError(failureText(failure, 'Could not save'));
    } finally {
      setBusy(null);
    }
  };

  const saveBasics = () =>
    save('basics', async (bot) => {
      await renameChatbot(api, bot.id, nameToSave(form.name, bot.name), form.isPublic);
      if (form.active !== (bot.isActive ?? true)) await setBotsActive(api, [bot.id], form.active);
      return 'saved';
    });

  const saveAccessSection = () =>
    save('access', async (bot) => {
      await saveAccess(
        {
          rename: (name, isPublic) => renameChatbot(api, bot.id, name, isPublic),
          add: (email) => addWhitelistEmail(api, bot.id, email),
          remove: (email) => removeWhitelistEmail(api, bot.id, email),
          toggle: (enabled) => toggleWhitelist(api, bot.id, enabled),
        },
        { name: bot.name, isPublic: form.isPublic, plan: planAccess(bot, form.collaborators) },
      );
      return 'saved';
    });

  const saveSecurity = () =>
    save('security', async (bot) => {
      await updateDomainSettings(api, bot.id, securitySettings(bot, form.embedDomains, form.rateLimitOn));
      return 'saved';
    });

  const connectBrandedDomain = () =>
    save('domain', async (bot) => {
      const domain = form.brandedDomain.trim().toLowerCase();
      if (domain === '') throw new Error('Enter a domain first');
      setDomainMessage(null);
      const outcome = await connectDomain(
        {
          list: () => listDomains(api, bot.id),
          register: (name) => registerDomain(api, bot.id, name),
          verify: (domainId) => verifyDomain(api, domainId),
        },
        domain,
        config.edgeHost,
      );
      if (outcome.connected) return 'saved';
      await refreshBot(bot.id);
      setDomainMessage(outcome.message);
      return 'refreshed';
    });

  return {
    chatbot,
    empty: current.empty,
    loadFailed: chatbotId !== undefined && record.isError,
    retrying: record.isFetching,
    retry: () => void record.refetch(),
    form,
    edit,
    error,
    saved: saved !== null,
    busy,
    domainMessage,
    saveBasics,
    saveAccess: saveAccessSection,
    saveSecurity,
    connectBrandedDomain,
  };
}

/** The typed-name dialog of the danger zone; a deleted bot hands the views to the next one. */
export function useDeleteAgent(chatbot: Chatbot | undefined) {
  const queryClient = useQueryClient();
  const setAgent = useActiveBotStore((state) => state.setAgent);
  const [opened, setOpened] = useState(false);
  const [typed, setTyped] = useState('');
  const [error, setError] = useState<string | null>(null);
  const [deleting, setDeleting] = useState(false);

  const open = () => {
    setTyped('');
    setError(null);
    setOpened(true);
  };

  const confirm = async () => {
    if (!chatbot) return;
    setDeleting(true);
    try {
      await deleteChatbot(api, chatbot.id, typed.trim());
      setOpened(false);
      setTyped('');
      setAgent(null);
      await queryClient.invalidateQueries({ queryKey: chatbotListKey });
    } catch (failure) {
      setError(failureText(failure, 'Could not delete the agent'));
    } finally {
      setDeleting(false);
    }
  };

  return { opened, open, close: () => setOpened(false), typed, setTyped, error, deleting, confirm };
}
