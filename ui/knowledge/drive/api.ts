import { infiniteQueryOptions, queryOptions } from '@tanstack/react-query';
import { api, type ApiClient } from '../../core/api/ApiClient';

/** These endpoints answer the bare value, without the `data` envelope. */
export interface DriveStatus {
  connected: boolean;
  email?: string;
}

export interface DriveFile {
  id: string;
  name: string;
  mimeType: string;
  isFolder: boolean;
  /** Bytes, as a number or as digits in text. */
  size?: number | string;
}

export interface DriveFilePage {
  files: DriveFile[];
  nextPageToken?: string;
}

export interface DriveImportResult {
  imported: number;
  failed: number;
  results: { fileId: string; name?: string; error?: string }[];
}

export const DRIVE_PAGE_SIZE = 50;
const WAITING_POLL_MS = 3000;
const IDLE_POLL_MS = 30_000;

export const driveKeys = {
  status: ['gdrive-status'] as const,
  filesAll: ['gdrive-files'] as const,
  /** The root is "root"; the search is the applied (trimmed) text. */
  files: (folderId: string | null, search: string) => ['gdrive-files', folderId ?? 'root', search] as const,
};

export async function getDriveStatus(client: ApiClient): Promise<DriveStatus> {
  return client.get<DriveStatus>('/google-drive/status');
}

export async function getDriveAuthUrl(client: ApiClient, chatbotId: string): Promise<string> {
  const answer = await client.get<{ url?: string }>(
    `/google-drive/auth-url?chatbotId=${encodeURIComponent(chatbotId)}`,
  );
  return answer.url ?? '';
}

export async function disconnectDrive(client: ApiClient): Promise<void> {
  await client.delete<unknown>('/google-drive/disconnect');
}

export async function listDriveFiles(
  client: ApiClient,
  request: { folderId: string | null; search: string; pageToken?: string; pageSize: number },
): Promise<DriveFilePage> {
  const params = new URLSearchParams();
  if (request.folderId !== null) params.set('folderId', request.folderId);
  if (request.pageToken !== undefined) params.set('pageToken', request.pageToken);
  params.set('pageSize', String(request.pageSize));
  if (request.search !== '') params.set('query', request.search);
  const answer = await client.get<Partial<DriveFilePage>>(`/google-drive/files?${params.toString()}`);
  return { files: answer.files ?? [], nextPageToken: answer.nextPageToken ?? undefined };
}

export async function importDriveFiles(
  client: ApiClient,
  chatbotId: string,
  fileIds: readonly string[],
): Promise<DriveImportResult> {
  const answer = await client.post<Partial<DriveImportResult>>('/google-drive/import', { chatbotId, fileIds });
  return { imported: answer.imported ?? 0, failed: answer.failed ?? 0, results: answer.results ?? [] };
}

/** Polled quickly while the user is signing in in the browser, slowly otherwise. */
export const driveStatusQuery = (waiting: boolean) =>
  queryOptions({
    queryKey: driveKeys.status,
    queryFn: () => getDriveStatus(api),
    refetchInterval: waiting ? WAITING_POLL_MS : IDLE_POLL_MS,
  });

/**
 * The pages of one folder or search, loaded so far. A folder left behind loses
 * its pages at once (no cache time), so coming back starts again at page one.
 */
export const driveFilesQuery = (folderId: string | null, search: string) =>
  infiniteQueryOptions({
    queryKey: driveKeys.files(folderId, search),
    queryFn: ({ pageParam }) =>
      listDriveFiles(api, { folderId, search, pageToken: pageParam, pageSize: DRIVE_PAGE_SIZE }),
    initialPageParam: undefined as string | undefined,
    getNextPageParam: (last: DriveFilePage) => last.nextPageToken,
    gcTime: 0,
    staleTime: 0,
  });
