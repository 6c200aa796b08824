import { type QueryKey, useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { useState } from 'react';
import { api } from '../core/api/ApiClient';
import { failureText } from '../core/api/failureText';
import {
  crawlJobsQuery,
  createQnaPair,
  createTextTraining,
  knowledgeKeys,
  qnaPairsQuery,
  startCrawl,
  textTrainingsQuery,
} from './api';
import { crawlRequestShape, detectCrawlMode, type CrawlMode } from './sourceRules';

/**
 * One "add" action of a short list: on success the caller empties its fields
 * and the list is asked again; on failure the fields stay and one line says why.
 */
function useAddAction<Input>(
  send: (input: Input) => Promise<void>,
  listKey: QueryKey,
  fallback: string,
  onSaved: () => void,
) {
  const queryClient = useQueryClient();
  const [failure, setFailure] = useState<string | null>(null);
  const mutation = useMutation({
    mutationFn: send,
    onSuccess: async () => {
      onSaved();
      setFailure(null);
      await queryClient.invalidateQueries({ queryKey: listKey });
    },
    onError: (error) => {
      setFailure(failureText(error, fallback));
    },
  });
  return { add: mutation.mutate, saving: mutation.isPending, failure };
}

export function useQnaPairs(chatbotId: string, onSaved: () => void) {
  const list = useQuery(qnaPairsQuery(chatbotId));
  const action = useAddAction(
    (pair: { question: string; answer: string }) => createQnaPair(api, { chatbotId, ...pair }),
    knowledgeKeys.qna(chatbotId),
    'Could not save the Q&A pair',
    onSaved,
  );
  return { list, ...action };
}

export function useTextTrainings(chatbotId: string, onSaved: () => void) {
  const list = useQuery(textTrainingsQuery(chatbotId));
  const action = useAddAction(
    (content: string) => createTextTraining(api, chatbotId, content),
    knowledgeKeys.texts(chatbotId),
    'Could not save the text',
    onSaved,
  );
  return { list, ...action };
}

/** The crawl jobs poll while the links tab is mounted (the query's own interval). */
export function useCrawlJobs(chatbotId: string, onSaved: () => void) {
  const list = useQuery(crawlJobsQuery(chatbotId));
  const action = useAddAction(
    ({ url, mode }: { url: string; mode: CrawlMode }) =>
      startCrawl(api, { chatbotId, url, ...crawlRequestShape(detectCrawlMode(url, mode)) }),
    knowledgeKeys.crawlJobs(chatbotId),
    'Crawl failed to start',
    onSaved,
  );
  return { list, ...action };
}
