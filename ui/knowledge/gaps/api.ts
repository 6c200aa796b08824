import { queryOptions } from '@tanstack/react-query';
import { api, type ApiClient, type Envelope } from '../../core/api/ApiClient';

export interface KnowledgeGap {
  id: string;
  question: string;
  occurrences?: number;
  feedbackScore?: number;
  detectionReason?: string;
  detectedAt?: string;
  isResolved?: boolean;
  suggestedAnswer?: string;
  suggestedCategory?: string;
  messageId?: string;
}

export interface GapSummary {
  overallHealthScore?: number;
  totalConversations?: number;
  negativeResponseCount?: number;
  totalMessages?: number;
}

export interface TopicCoverage {
  topic: string;
  coveragePercent: number;
}

export interface GapAnalysis {
  gaps: KnowledgeGap[];
  summary: GapSummary;
  topicCoverage: TopicCoverage[];
}

export interface GapAnswer {
  question: string;
  answer: string;
  category: string;
  /** The message the gap came from; left out when the analysis named none. */
  messageId: string | undefined;
}

/** An analysis stays fresh this long; a saved answer and "Re-run analysis" ask again at once. */
export const GAP_ANALYSIS_FRESH_MS = 5 * 60_000;

/** Keys: every period of a bot matches `ofChatbot` as a partial key, so one call refreshes them all. */
export const gapKeys = {
  all: ['knowledge-gaps'] as const,
  ofChatbot: (chatbotId: string) => ['knowledge-gaps', { chatbotId }] as const,
  analysis: (chatbotId: string, days: number) => ['knowledge-gaps', { chatbotId, days }] as const,
};

const gapPath = (chatbotId: string, action: string) => `/knowledge-gap/${encodeURIComponent(chatbotId)}/${action}`;

export async function analyzeKnowledgeGaps(client: ApiClient, chatbotId: string, days: number): Promise<GapAnalysis> {
  const params = new URLSearchParams({ days: String(days) });
  const answer = await client.get<Envelope<Partial<GapAnalysis> | null>>(
    `${gapPath(chatbotId, 'analyze')}?${params.toString()}`,
  );
  return {
    gaps: answer.data?.gaps ?? [],
    summary: answer.data?.summary ?? {},
    topicCoverage: answer.data?.topicCoverage ?? [],
  };
}

export async function suggestGapAnswer(
  client: ApiClient,
  chatbotId: string,
  question: string,
): Promise<{ answer: string; category: string }> {
  const reply = await client.post<Envelope<{ answer?: string; category?: string } | null>>(
    gapPath(chatbotId, 'suggest-answer'),
    { question },
  );
  return { answer: reply.data?.answer ?? '', category: reply.data?.category ?? '' };
}

export async function createQnaFromGap(client: ApiClient, chatbotId: string, input: GapAnswer): Promise<void> {
  await client.post(gapPath(chatbotId, 'create-qna'), input);
}

export const gapAnalysisQuery = (chatbotId: string, days: number) =>
  queryOptions({
    queryKey: gapKeys.analysis(chatbotId, days),
    queryFn: () => analyzeKnowledgeGaps(api, chatbotId, days),
    staleTime: GAP_ANALYSIS_FRESH_MS,
  });
