import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { useRef, useState } from 'react';
import { api } from '../../core/api/ApiClient';
import { failureText } from '../../core/api/failureText';
import {
  type AudioTranscription,
  audioKeys,
  audioLanguagesQuery,
  deleteAudioTranscription,
  getAudioTranscription,
  putToStorage,
  recordingsQuery,
  requestAudioUploadUrls,
  startAudioTranscription,
} from './api';
import {
  AUDIO_ONLY_MESSAGE,
  chooseRecordings,
  DEFAULT_AUDIO_LANGUAGE,
  FALLBACK_AUDIO_LANGUAGES,
  recordingContentType,
} from './audioRules';
import { type RecordingUploadProgress, uploadRecordings } from './uploadRun';

const NO_RECORDINGS: AudioTranscription[] = [];

export function useAudioLanguages() {
  const languages = useQuery(audioLanguagesQuery());
  return languages.data !== undefined && languages.data.length > 0 ? languages.data : FALLBACK_AUDIO_LANGUAGES;
}

/** The upload card: the language, the chosen files and one run of uploads. */
export function useRecordingUploads(chatbotId: string) {
  const queryClient = useQueryClient();
  const [language, setLanguage] = useState(DEFAULT_AUDIO_LANGUAGE);
  const [chosen, setChosen] = useState<File[]>([]);
  const [failure, setFailure] = useState<string | null>(null);
  const [progress, setProgress] = useState<RecordingUploadProgress | null>(null);
  // From the click on, not only once bytes move: a second click while the addresses are
  // being asked for must not start a second run.
  const [running, setRunning] = useState(false);
  const inFlight = useRef(false);

  const choose = (picked: readonly File[]) => {
    const next = chooseRecordings(chosen, picked);
    setChosen(next.files);
    setFailure(next.dropped ? AUDIO_ONLY_MESSAGE : null);
  };

  const remove = (file: File) => {
    setChosen((files) => files.filter((other) => other !== file));
  };

  const upload = async () => {
    if (chosen.length === 0 || inFlight.current) return;
    const files = chosen;
    const types = files.map(recordingContentType);
    inFlight.current = true;
    setRunning(true);
    setFailure(null);
    const outcome = await uploadRecordings(files, {
      requestTargets: () =>
        requestAudioUploadUrls(api, {
          chatbotId,
          languageCode: language,
          files: files.map((file, i) => ({ fileName: file.name, mimeType: types[i] ?? '', fileSize: file.size })),
        }),
      put: (target, file, onProgress) =>
        putToStorage(target.presignedUrl, file, types[files.indexOf(file)] ?? '', onProgress),
      start: (target) => startAudioTranscription(api, target.audioTranscriptionId),
      onProgress: setProgress,
    });
    setProgress(null);
    inFlight.current = false;
    setRunning(false);
    // What went through leaves the list, so trying again sends only the rest.
    setChosen((current) => current.filter((file) => !files.slice(0, outcome.done).includes(file)));
    setFailure(outcome.failure);
    await queryClient.invalidateQueries({ queryKey: audioKeys.recordings(chatbotId) });
  };

  return {
    language,
    setLanguage,
    chosen,
    choose,
    remove,
    upload: () => void upload(),
    progress,
    uploading: running,
    failure,
    setFailure,
  };
}

/** The table, with the recording under review and the one about to be deleted. */
export function useRecordings(chatbotId: string, onFailure: (text: string | null) => void) {
  const queryClient = useQueryClient();
  const list = useQuery(recordingsQuery(chatbotId));
  const [reviewing, setReviewing] = useState<AudioTranscription | null>(null);
  const [opening, setOpening] = useState<string | null>(null);
  const [deleting, setDeleting] = useState<AudioTranscription | null>(null);
  const [deleteFailure, setDeleteFailure] = useState<string | null>(null);
  const refresh = () => queryClient.invalidateQueries({ queryKey: audioKeys.recordings(chatbotId) });

  const openReview = async (recording: AudioTranscription) => {
    setOpening(recording.id);
    try {
      setReviewing(await getAudioTranscription(api, recording.id));
      onFailure(null);
    } catch (error) {
      onFailure(failureText(error, 'Could not load the transcript'));
    } finally {
      setOpening(null);
    }
  };

  const removal = useMutation({
    mutationFn: (recording: AudioTranscription) => deleteAudioTranscription(api, recording.id),
    onSuccess: async () => {
      setDeleting(null);
      await refresh();
    },
    onError: (error) => {
      setDeleteFailure(failureText(error, 'Delete failed'));
    },
  });

  return {
    rows: list.data ?? NO_RECORDINGS,
    loading: list.isPending,
    loadFailure: list.isError ? failureText(list.error, 'Could not load the recordings') : null,
    reviewing,
    opening,
    openReview: (recording: AudioTranscription) => void openReview(recording),
    closeReview: () => {
      setReviewing(null);
    },
    refresh,
    deleting,
    askDelete: (recording: AudioTranscription) => {
      setDeleteFailure(null);
      setDeleting(recording);
    },
    closeDelete: () => {
      setDeleting(null);
    },
    confirmDelete: () => {
      if (deleting !== null) removal.mutate(deleting);
    },
    deletePending: removal.isPending,
    deleteFailure,
  };
}
