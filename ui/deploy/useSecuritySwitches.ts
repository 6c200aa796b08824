import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { useState } from 'react';
import { api } from '../core/api/ApiClient';
import type { Chatbot } from '../core/chatbots/chatbot';
import { deployKeys, type DomainSettingsChange, toggleWhitelist, updateDomainSettings, whitelistQuery } from './api';
import { splitDomains } from './deployLinks';

/** Switching the limit on asks for 30 messages per visitor per hour; off sends only `enabled`. */
export function rateLimitChange(enabled: boolean): DomainSettingsChange {
  return {
    rateLimit: enabled ? { enabled: true, rateLimitMessages: 30, rateLimitWindowMinutes: 60 } : { enabled: false },
  };
}

/** One switch: the requested position while its request runs, the server's otherwise. */
function shown(pending: boolean, requested: boolean | undefined, stored: boolean): boolean {
  return pending && requested !== undefined ? requested : stored;
}

/**
 * The security section's three switches and the allowed-domains draft. Each
 * change sends only its own member and refreshes what it changed when it settles.
 */
export function useSecuritySwitches(chatbot: Chatbot | undefined, canEdit: boolean) {
  const client = useQueryClient();
  const botId = chatbot?.id ?? '';
  const whitelist = useQuery({ ...whitelistQuery(botId), enabled: botId !== '' });
  const [draft, setDraft] = useState<string | null>(null);
  const [draftBot, setDraftBot] = useState(botId);
  if (draftBot !== botId) {
    setDraftBot(botId);
    setDraft(null);
  }

  const refreshBot = () => client.invalidateQueries({ queryKey: deployKeys.chatbot(botId) });
  const login = useMutation({
    mutationFn: (enabled: boolean) => toggleWhitelist(api, botId, enabled),
    onSettled: () => client.invalidateQueries({ queryKey: deployKeys.whitelist(botId) }),
  });
  const rate = useMutation({
    mutationFn: (enabled: boolean) => updateDomainSettings(api, botId, rateLimitChange(enabled)),
    onSettled: refreshBot,
  });
  const domainActive = useMutation({
    mutationFn: (enabled: boolean) => updateDomainSettings(api, botId, { domainActive: enabled }),
    onSettled: refreshBot,
  });
  const domains = useMutation({
    mutationFn: (list: string[]) => updateDomainSettings(api, botId, { domains: list }),
    onSuccess: () => {
      setDraft(null);
    },
    onSettled: refreshBot,
  });

  const blocked = chatbot === undefined || !canEdit;
  return {
    login: {
      checked: shown(login.isPending, login.variables, whitelist.data === true),
      disabled: blocked || login.isPending,
      set: (on: boolean) => {
        login.mutate(on);
      },
    },
    rateLimit: {
      checked: shown(rate.isPending, rate.variables, chatbot?.rateLimit?.enabled === true),
      disabled: blocked || rate.isPending,
      set: (on: boolean) => {
        rate.mutate(on);
      },
    },
    domainAllowlist: {
      checked: shown(domainActive.isPending, domainActive.variables, chatbot?.domainActive === true),
      disabled: blocked || domainActive.isPending,
      set: (on: boolean) => {
        domainActive.mutate(on);
      },
    },
    domainField: {
      value: draft ?? (chatbot?.domains ?? []).join(', '),
      disabled: blocked,
      edit: setDraft,
      /** Sends the draft as a list; nothing when the field was not edited. */
      commit: () => {
        if (draft === null || blocked) return;
        domains.mutate(splitDomains(draft));
      },
    },
  };
}
