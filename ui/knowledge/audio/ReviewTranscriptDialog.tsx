import '@mantine/core/styles/ModalBase.css';
import '@mantine/core/styles/Modal.css';
import '@mantine/core/styles/Overlay.css';
import { Modal, Textarea, TextInput } from '@mantine/core';
import { FailureLine, PrimaryButton } from '../knowledgeParts';
import type { AudioTranscription } from './api';
import { MAX_TITLE_LENGTH, useTranscriptReview } from './useTranscriptReview';

/** Reads, corrects and confirms one transcript; a trained one is read only. */
export function ReviewTranscriptDialog({
  recording,
  onClose,
  onConfirmed,
}: {
  recording: AudioTranscription;
  onClose: () => void;
  onConfirmed: () => Promise<unknown>;
}) {
  const review = useTranscriptReview(recording, async () => {
    onClose();
    await onConfirmed();
  });
  return (
    <Modal opened onClose={onClose} title={review.trained ? 'Transcript' : 'Review transcript'} centered size="lg">
      <div className="pv-kn-audio-review">
        <TextInput
          label="Title"
          value={review.title}
          maxLength={MAX_TITLE_LENGTH}
          readOnly={review.trained}
          onChange={(event) => {
            review.setTitle(event.currentTarget.value);
          }}
        />
        <Textarea
          label="Transcript"
          description={review.trained ? undefined : 'Fix any transcription mistakes before training.'}
          autosize
          minRows={8}
          maxRows={18}
          value={review.transcript}
          readOnly={review.trained}
          onChange={(event) => {
            review.setTranscript(event.currentTarget.value);
          }}
        />
        <FailureLine text={review.failure} />
        <div className="pv-row pv-kn-dialog-actions">
          <button type="button" className="pv-button" onClick={onClose}>
            Close
          </button>
          {!review.trained && (
            <PrimaryButton disabled={!review.canConfirm} onClick={review.confirm}>
              {review.confirming ? 'Starting training…' : 'Confirm & train'}
            </PrimaryButton>
          )}
        </div>
      </div>
    </Modal>
  );
}
