import { useMutation } from '@tanstack/react-query';
import { useState } from 'react';
import { api } from '../core/api/ApiClient';
import { failureText } from '../core/api/failureText';
import { buyVoiceNumber, releaseVoiceNumber, searchVoiceNumbers } from './api';
import type { VoiceNumber } from './types';
import { areaCodeDigits, numberId, numberSearchBody } from './voiceLineRules';

/**
 * The buy and release dialogs of a line. The search's area code and results
 * outlive a closed dialog; only a purchase clears the results. A failure is
 * shown in its dialog and, like every failure of the view, on the status line.
 */
export function useNumberDialogs(
  line: { chatbotId: string; subscriptionId: string },
  report: (text: string) => void,
  refresh: () => Promise<void>,
) {
  const [buyOpen, setBuyOpen] = useState(false);
  const [areaCode, setAreaCode] = useState('');
  const [results, setResults] = useState<VoiceNumber[]>([]);
  const [buyError, setBuyError] = useState('');
  const [releasing, setReleasing] = useState<VoiceNumber | null>(null);
  const [releaseError, setReleaseError] = useState('');

  const failed = (setError: (text: string) => void, fallback: string) => (failure: unknown) => {
    const text = failureText(failure, fallback);
    setError(text);
    report(text);
  };

  const search = useMutation({
    mutationFn: () => searchVoiceNumbers(api, numberSearchBody(areaCode)),
    onMutate: () => {
      setBuyError('');
    },
    onSuccess: setResults,
    onError: failed(setBuyError, 'Number search failed'),
  });

  const buy = useMutation({
    mutationFn: (number: VoiceNumber) =>
      buyVoiceNumber(api, { voiceLineSubId: line.subscriptionId, e164: number.e164, chatbotId: line.chatbotId }),
    onMutate: () => {
      setBuyError('');
    },
    onSuccess: async () => {
      setBuyOpen(false);
      setResults([]);
      report('Number purchased ✓');
      await refresh();
    },
    onError: failed(setBuyError, 'Purchase failed'),
  });

  const release = useMutation({
    mutationFn: (number: VoiceNumber) => releaseVoiceNumber(api, numberId(number) ?? ''),
    onMutate: () => {
      setReleaseError('');
    },
    onSuccess: async () => {
      setReleasing(null);
      report('Number released');
      await refresh();
    },
    onError: failed(setReleaseError, 'Release failed'),
  });

  return {
    buyDialog: {
      opened: buyOpen,
      areaCode,
      results,
      error: buyError,
      searching: search.isPending,
      buying: buy.isPending,
      open: () => {
        setBuyOpen(true);
      },
      close: () => {
        setBuyOpen(false);
        setBuyError('');
      },
      typeAreaCode: (typed: string) => {
        setAreaCode(areaCodeDigits(typed));
      },
      search: () => {
        search.mutate();
      },
      buy: (number: VoiceNumber) => {
        buy.mutate(number);
      },
    },
    releaseDialog: {
      number: releasing,
      error: releaseError,
      running: release.isPending,
      open: (number: VoiceNumber) => {
        setReleaseError('');
        setReleasing(number);
      },
      close: () => {
        setReleasing(null);
      },
      release: () => {
        if (releasing !== null) release.mutate(releasing);
      },
    },
  };
}
