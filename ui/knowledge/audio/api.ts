import { queryOptions } from '@tanstack/react-query';
import { api, type ApiClient } from '../../core/api/ApiClient';
import { recordingsPollInterval } from './audioRules';

/**
 * These endpoints answer with the bare JSON value, not the `data` envelope, so
 * every call below reads the body itself.
 */
export interface AudioTranscription {
  id: string;
  title?: string;
  fileName?: string;
  status: string;
  durationSeconds?: number;
  charCount?: number;
  createdAt?: string;
  transcript?: string;
  rawTranscript?: string;
  editedTranscript?: string;
}

export interface AudioLanguage {
  code: string;
  name: string;
}

export interface AudioUploadTarget {
  presignedUrl: string;
  audioTranscriptionId: string;
}

export interface AudioFileDeclaration {
  fileName: string;
  mimeType: string;
  fileSize: number;
}

export const audioKeys = {
  languages: ['audio-languages'] as const,
  recordings: (chatbotId: string) => ['audio-transcriptions', { chatbotId }] as const,
};

export async function listAudioLanguages(client: ApiClient): Promise<AudioLanguage[]> {
  return client.get<AudioLanguage[]>('/audio-transcriptions/languages');
}

export async function requestAudioUploadUrls(
  client: ApiClient,
  input: { chatbotId: string; files: readonly AudioFileDeclaration[]; languageCode: string },
): Promise<AudioUploadTarget[]> {
  const { chatbotId, files, languageCode } = input;
  return client.post<AudioUploadTarget[]>('/audio-transcriptions/batch-presigned-urls', {
    files,
    chatbotId,
    ...(languageCode !== '' ? { languageCode } : {}),
  });
}

export async function startAudioTranscription(client: ApiClient, id: string): Promise<void> {
  await client.post(`/audio-transcriptions/${encodeURIComponent(id)}/start`);
}

export async function listAudioTranscriptions(client: ApiClient, chatbotId: string): Promise<AudioTranscription[]> {
  const params = new URLSearchParams({ chatbotId });
  return client.get<AudioTranscription[]>(`/audio-transcriptions?${params.toString()}`);
}

export async function getAudioTranscription(client: ApiClient, id: string): Promise<AudioTranscription> {
  return client.get<AudioTranscription>(`/audio-transcriptions/${encodeURIComponent(id)}`);
}

export async function confirmAudioTranscription(
  client: ApiClient,
  id: string,
  input: { editedTranscript: string; title: string },
): Promise<void> {
  const title = input.title.trim();
  await client.post(`/audio-transcriptions/${encodeURIComponent(id)}/confirm`, {
    editedTranscript: input.editedTranscript,
    ...(title !== '' ? { title } : {}),
  });
}

export async function deleteAudioTranscription(client: ApiClient, id: string): Promise<void> {
  await client.delete(`/audio-transcriptions/${encodeURIComponent(id)}`);
}

/** A storage refusal: the status is all the user is told. */
export class StorageUploadError extends Error {
  override readonly name = 'StorageUploadError';

  constructor(readonly status: number) {
    super(`Storage answered ${status}`);
  }
}

/**
 * Sends a file's bytes straight to the storage address the backend handed out:
 * not through the ApiClient, without the Authorization header (the address is
 * its own credential), with the file's type. XMLHttpRequest rather than fetch,
 * because only it reports upload progress. Status 0 means the request never got
 * an answer (network, CORS).
 */
export function putToStorage(
  url: string,
  file: Blob,
  contentType: string,
  onProgress: (sent: number, total: number) => void,
): Promise<void> {
  return new Promise((resolve, reject) => {
    const request = new XMLHttpRequest();
    request.open('PUT', url);
    request.setRequestHeader('Content-Type', contentType);
    request.upload.addEventListener('progress', (event) => {
      onProgress(event.loaded, event.lengthComputable ? event.total : file.size);
    });
    request.addEventListener('load', () => {
      if (request.status >= 200 && request.status < 300) resolve();
      else reject(new StorageUploadError(request.status));
    });
    request.addEventListener('error', () => {
      reject(new StorageUploadError(0));
    });
    request.addEventListener('abort', () => {
      reject(new StorageUploadError(0));
    });
    request.send(file);
  });
}

/**
 * Fetched once per session and never counted stale; no retry: a failure falls
 * back to the fixed list at once instead of keeping the choice empty.
 */
export const audioLanguagesQuery = () =>
  queryOptions({
    queryKey: audioKeys.languages,
    queryFn: () => listAudioLanguages(api),
    staleTime: Infinity,
    retry: false,
  });

/** Polls every 5 s while any recording is uploading, transcribing or training. */
export const recordingsQuery = (chatbotId: string) =>
  queryOptions({
    queryKey: audioKeys.recordings(chatbotId),
    queryFn: () => listAudioTranscriptions(api, chatbotId),
    refetchInterval: (query) => recordingsPollInterval(query.state.data),
  });
