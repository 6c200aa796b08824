import '@mantine/core/styles/ModalBase.css';
import '@mantine/core/styles/Modal.css';
import '@mantine/core/styles/Overlay.css';
import { Modal } from '@mantine/core';
import { FailureLine } from '../knowledgeParts';
import type { AudioTranscription } from './api';
import { deleteSentenceTail, recordingTitle } from './audioRules';

export function DeleteRecordingDialog({
  recording,
  pending,
  failure,
  onCancel,
  onConfirm,
}: {
  recording: AudioTranscription | null;
  pending: boolean;
  failure: string | null;
  onCancel: () => void;
  onConfirm: () => void;
}) {
  return (
    <Modal opened={recording !== null} onClose={onCancel} title="Delete recording?" centered>
      {recording !== null && (
        <>
          <p className="pv-kn-question">
            <strong>{recordingTitle(recording)}</strong>
            {deleteSentenceTail(recording.status)}
          </p>
          <FailureLine text={failure} />
          <div className="pv-row pv-kn-dialog-actions">
            <button type="button" className="pv-button" onClick={onCancel}>
              Cancel
            </button>
            <button type="button" className="pv-kn-danger" disabled={pending} onClick={onConfirm}>
              {pending ? 'Deleting…' : 'Delete'}
            </button>
          </div>
        </>
      )}
    </Modal>
  );
}
