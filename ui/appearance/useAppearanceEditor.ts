import { useQuery, useQueryClient } from '@tanstack/react-query';
import { useEffect, useMemo, useState } from 'react';
import { failureText } from '../core/api/failureText';
import { readAppearance, type AppearanceForm } from '../core/appearance/appearanceForm';
import { chatbotListKey } from '../core/chatbots/api';
import type { Chatbot } from '../core/chatbots/chatbot';
import { chatbotKey, chatbotQuery } from '../core/chatbots/configuration';
import { useCurrentChatbot } from '../core/chatbots/useCurrentChatbot';
import { usePermissions } from '../core/permissions/usePermissions';
import { useTimedValue } from '../core/records/useTimedFlag';
import { saveAppearanceForm } from './api';
import type { SectionId } from './appearanceTables';
import { currentLogoUrl, logoProblem } from './previewRules';

const SAVED_BADGE_MS = 1800;

/** The "appearance" view's state: the form over the current bot, its baseline, the logo and the save. */
export function useAppearanceEditor() {
  const queryClient = useQueryClient();
  const current = useCurrentChatbot();
  const chatbotId = current.chatbot?.id ?? '';
  const fresh = useQuery({ ...chatbotQuery(chatbotId), enabled: chatbotId !== '' });
  const chatbot: Chatbot | undefined = fresh.data?.id === chatbotId ? fresh.data : current.chatbot;
  const mayEdit = usePermissions().can('appearance', 'edit');

  const [form, setForm] = useState<AppearanceForm | null>(null);
  const [baseline, setBaseline] = useState('');
  const [readPair, setReadPair] = useState<string | null>(null);
  const [logoFile, setLogoFile] = useState<File | null>(null);
  const [removeLogo, setRemoveLogo] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const [savedBadge, showSaved] = useTimedValue<true>(SAVED_BADGE_MS);
  const [section, setSection] = useState<SectionId>('basics');
  const [tab, setTab] = useState<'welcome' | 'chat'>('welcome');

  const readFrom = (bot: Chatbot) => {
    const next = readAppearance(bot);
    setForm(next);
    setBaseline(JSON.stringify(next));
    setLogoFile(null);
    setRemoveLogo(false);
    setError(null);
  };

  // A fresh copy of the bot (another id or a newer update) replaces the form; other refreshes keep the edits.
  const pair = chatbot ? JSON.stringify([chatbot.id, chatbot.updatedAt ?? null]) : null;
  if (pair !== readPair) {
    setReadPair(pair);
    if (chatbot) readFrom(chatbot);
    else setForm(null);
  }

  const logoPreview = useMemo(() => (logoFile ? URL.createObjectURL(logoFile) : undefined), [logoFile]);
  useEffect(
    () => () => {
      if (logoPreview) URL.revokeObjectURL(logoPreview);
    },
    [logoPreview],
  );
  const shownLogo = logoPreview ?? (removeLogo || !chatbot ? undefined : currentLogoUrl(chatbot));
  const unsaved = form !== null && (JSON.stringify(form) !== baseline || logoFile !== null || removeLogo);

  const chooseLogo = (file: File | null) => {
    if (!file) return;
    const problem = logoProblem(file);
    if (problem) {
      setError(problem);
      return;
    }
    setLogoFile(file);
    setRemoveLogo(false);
    setError(null);
  };

  const save = async () => {
    if (!chatbot || !form || !mayEdit || saving) return;
    setSaving(true);
    try {
      await saveAppearanceForm(chatbot, form, logoFile, removeLogo);
      setError(null);
      showSaved(true);
      await Promise.all(
        [chatbotKey(chatbot.id), chatbotListKey].map((queryKey) => queryClient.invalidateQueries({ queryKey })),
      );
    } catch (failure) {
      setError(failureText(failure, 'Could not save appearance'));
    } finally {
      setSaving(false);
    }
  };

  return {
    chatbot,
    empty: current.empty,
    form,
    update: (change: Partial<AppearanceForm>) => {
      setForm((now) => (now ? { ...now, ...change } : now));
    },
    mayEdit,
    unsaved,
    saving,
    savedBadge: savedBadge !== null,
    error,
    section,
    setSection,
    tab,
    setTab,
    shownLogo,
    hasLogo: shownLogo !== undefined || logoFile !== null,
    chooseLogo,
    removeLogo: () => {
      setLogoFile(null);
      setRemoveLogo(true);
    },
    reset: () => {
      if (chatbot) readFrom(chatbot);
    },
    save: () => void save(),
  };
}

export type AppearanceEditor = ReturnType<typeof useAppearanceEditor>;
