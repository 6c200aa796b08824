import { useQuery, useQueryClient } from '@tanstack/react-query';
import { useState } from 'react';
import { gapAnalysisQuery, gapKeys } from './api';
import { DEFAULT_GAP_PERIOD, type GapPeriodDays, nextGapPeriod, openGaps } from './gapRules';

/**
 * One bot's gap analysis for the chosen period, the open answer editor, and
 * "Re-run analysis", which asks again for every period of the bot.
 */
export function useKnowledgeGaps(chatbotId: string) {
  const queryClient = useQueryClient();
  const [days, setDays] = useState<GapPeriodDays>(DEFAULT_GAP_PERIOD);
  const [openGapId, setOpenGapId] = useState<string | null>(null);
  const analysis = useQuery(gapAnalysisQuery(chatbotId, days));
  const gaps = openGaps(analysis.data?.gaps);

  return {
    days,
    nextPeriod: () => {
      setDays(nextGapPeriod(days));
    },
    analysis,
    gaps,
    openGapId,
    toggleEditor: (gapId: string) => {
      setOpenGapId((open) => (open === gapId ? null : gapId));
    },
    closeEditor: () => {
      setOpenGapId(null);
    },
    rerun: () => queryClient.invalidateQueries({ queryKey: gapKeys.ofChatbot(chatbotId) }),
  };
}
