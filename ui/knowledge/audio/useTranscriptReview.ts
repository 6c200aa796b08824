import { useMutation } from '@tanstack/react-query';
import { useState } from 'react';
import { api } from '../../core/api/ApiClient';
import { failureText } from '../../core/api/failureText';
import { type AudioTranscription, confirmAudioTranscription } from './api';
import { transcriptDraft } from './audioRules';

export const MAX_TITLE_LENGTH = 120;

/** The review dialog's drafts and its confirmation; a failure keeps both drafts. */
export function useTranscriptReview(recording: AudioTranscription, onConfirmed: () => Promise<unknown>) {
  const [title, setTitle] = useState(() => (recording.title ?? recording.fileName ?? '').slice(0, MAX_TITLE_LENGTH));
  const [transcript, setTranscript] = useState(() => transcriptDraft(recording));
  const [failure, setFailure] = useState<string | null>(null);
  const confirm = useMutation({
    mutationFn: () => confirmAudioTranscription(api, recording.id, { editedTranscript: transcript, title }),
    onSuccess: async () => {
      setFailure(null);
      await onConfirmed();
    },
    onError: (error) => {
      setFailure(failureText(error, 'Could not start training'));
    },
  });
  return {
    title,
    setTitle,
    transcript,
    setTranscript,
    failure,
    trained: recording.status === 'TRAINED',
    canConfirm: transcript.trim() !== '' && !confirm.isPending,
    confirming: confirm.isPending,
    confirm: () => {
      confirm.mutate();
    },
  };
}
