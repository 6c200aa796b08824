import { useQuery, useQueryClient } from '@tanstack/react-query';
import { useEffect, useRef, useState } from 'react';
import { api } from '../core/api/ApiClient';
import { failureText } from '../core/api/failureText';
import { useActiveBotStore } from '../core/activeBot/activeBotStore';
import { chatbotListKey } from '../core/chatbots/api';
import { chatbotRecordsKey } from '../core/chatbots/configuration';
import { useChatbotList } from '../core/permissions/usePermissions';
import {
  applyProposal,
  approveProposal,
  type BuilderMessage,
  type BuilderMode,
  type BuilderProposal,
  builderRunKey,
  builderRunQuery,
  rollbackProposal,
  sendBuilderMessage,
  startBuilderRun,
} from './api';
import { ACTION_FAILURES, type ProposalAction, shownMessages } from './builderRules';

/**
 * The builder conversation: its run (started once per display of the view),
 * the mode and target, messages shown at once while they are sent, and the
 * proposals' apply, approve and rollback.
 */
export function useAiBuilder(openChat: () => void) {
  const queryClient = useQueryClient();
  const setAgent = useActiveBotStore((state) => state.setAgent);
  const chatbots = useChatbotList().data ?? [];
  const [mode, setMode] = useState<BuilderMode>('create');
  const [target, setTarget] = useState('');
  const [runId, setRunId] = useState<string | null>(null);
  const [starting, setStarting] = useState(false);
  const [text, setText] = useState('');
  const [local, setLocal] = useState<BuilderMessage[]>([]);
  const [sending, setSending] = useState(false);
  const [acting, setActing] = useState<ProposalAction | null>(null);
  const [error, setError] = useState<string | null>(null);
  const run = useQuery({ ...builderRunQuery(runId ?? ''), enabled: runId !== null });

  const start = async (forceNew: boolean) => {
    setStarting(true);
    try {
      const id = await startBuilderRun(api, { forceNew, mode, target });
      if (id === undefined) throw new Error('Could not start the builder');
      setRunId(id);
      setLocal([]);
      setError(null);
    } catch (failure) {
      setError(failureText(failure, 'Could not start the builder'));
    } finally {
      setStarting(false);
    }
  };

  // Once per display of the view; the service may hand back the user's current run.
  const started = useRef(false);
  useEffect(() => {
    if (started.current) return;
    started.current = true;
    void start(false);
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the first mode and target are the ones to send
  }, []);

  const refetchRun = async () => {
    if (runId !== null) await queryClient.invalidateQueries({ queryKey: builderRunKey(runId) });
  };

  const send = async () => {
    const message = text.trim();
    if (message === '' || runId === null || sending) return;
    const pending: BuilderMessage = { role: 'USER', content: message };
    setText('');
    setError(null);
    setLocal((before) => [...before, pending]);
    setSending(true);
    try {
      await sendBuilderMessage(api, runId, { text: message, mode, target });
      await refetchRun();
    } catch (failure) {
      setError(failureText(failure, 'The builder could not respond'));
    } finally {
      setLocal((before) => before.filter((held) => held !== pending));
      setSending(false);
    }
  };

  // An apply or a rollback changes a bot: its name, look, prompt or models.
  const refreshChatbots = () =>
    Promise.all([
      queryClient.invalidateQueries({ queryKey: chatbotListKey }),
      queryClient.invalidateQueries({ queryKey: chatbotRecordsKey }),
    ]);

  const act = async (action: ProposalAction, proposal: BuilderProposal) => {
    setActing(action);
    try {
      if (action === 'apply') {
        const created = await applyProposal(api, proposal.id);
        await Promise.all([refetchRun(), refreshChatbots()]);
        if (created !== undefined) {
          setAgent(created);
          openChat();
        }
      } else if (action === 'approve') {
        await approveProposal(api, proposal.id);
        await refetchRun();
      } else {
        await rollbackProposal(api, proposal.id);
        await Promise.all([refetchRun(), refreshChatbots()]);
      }
      setError(null);
    } catch (failure) {
      setError(failureText(failure, ACTION_FAILURES[action]));
    } finally {
      setActing(null);
    }
  };

  return {
    mode,
    setMode,
    target,
    setTarget,
    chatbots,
    hasRun: runId !== null,
    starting,
    startNew: () => void start(true),
    messages: shownMessages(run.data?.messages, local),
    proposals: run.data?.proposals ?? [],
    text,
    setText,
    sending,
    send: () => void send(),
    acting,
    act: (action: ProposalAction, proposal: BuilderProposal) => void act(action, proposal),
    error,
  };
}
