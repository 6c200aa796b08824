import { queryOptions } from '@tanstack/react-query';
import { api, type ApiClient, type Envelope } from '../core/api/ApiClient';

export type BuilderMode = 'create' | 'modify' | 'optimize';

export interface BuilderMessage {
  /** Missing for a message shown before the service has it. */
  id?: string;
  role: string;
  content: string;
}

export interface BuilderProposal {
  id: string;
  title?: string;
  mode?: string;
  status?: string;
  plainLanguageSummary?: string;
  summary?: string;
  riskLevel?: string;
  approvalRequired?: boolean;
}

export interface BuilderRun {
  messages?: BuilderMessage[];
  proposals?: BuilderProposal[];
}

export const builderRunKey = (run: string) => ['ai-builder-run', run] as const;

const withTarget = (target: string) => (target === '' ? {} : { targetChatbotId: target });

/** Answers the run's id: the `run`'s, else the `session`'s. */
export async function startBuilderRun(
  client: ApiClient,
  input: { forceNew: boolean; mode: BuilderMode; target: string },
): Promise<string | undefined> {
  const answer = await client.post<Envelope<{ run?: { id?: string }; session?: { id?: string } } | null>>(
    '/ai-builder/runs',
    { forceNew: input.forceNew, mode: input.mode, ...withTarget(input.target) },
  );
  return answer.data?.run?.id ?? answer.data?.session?.id;
}

export async function getBuilderRun(client: ApiClient, run: string): Promise<BuilderRun> {
  const answer = await client.get<Envelope<BuilderRun>>(`/ai-builder/runs/${encodeURIComponent(run)}`);
  return answer.data;
}

export async function sendBuilderMessage(
  client: ApiClient,
  run: string,
  input: { text: string; mode: BuilderMode; target: string },
): Promise<void> {
  await client.post(`/ai-builder/runs/${encodeURIComponent(run)}/messages`, {
    text: input.text,
    mode: input.mode,
    ...withTarget(input.target),
  });
}

// The actions take no input, but send an empty object: a JSON request without a body is refused on the way in.
const proposalPath = (id: string, action: string) => `/ai-builder/proposals/${encodeURIComponent(id)}/${action}`;

/** Answers the bot the proposal created, if it created one. */
export async function applyProposal(client: ApiClient, id: string): Promise<string | undefined> {
  const answer = await client.post<Envelope<{ createdChatbotId?: string } | null>>(proposalPath(id, 'apply'), {});
  return answer.data?.createdChatbotId;
}

export async function approveProposal(client: ApiClient, id: string): Promise<void> {
  await client.post(proposalPath(id, 'approve'), {});
}

export async function rollbackProposal(client: ApiClient, id: string): Promise<void> {
  await client.post(proposalPath(id, 'rollback'), {});
}

/** The run is fetched when its id is set and after each change; never polled. */
export const builderRunQuery = (run: string) =>
  queryOptions({ queryKey: builderRunKey(run), queryFn: () => getBuilderRun(api, run), staleTime: 0 });
