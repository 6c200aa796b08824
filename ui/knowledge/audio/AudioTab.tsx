import { usePermissions } from '../../core/permissions/usePermissions';
import { ViewOnlyBanner } from '../../core/permissions/ViewOnlyBanner';
import { AudioUploadCard } from './AudioUploadCard';
import { DeleteRecordingDialog } from './DeleteRecordingDialog';
import { RecordingsTable } from './RecordingsTable';
import { ReviewTranscriptDialog } from './ReviewTranscriptDialog';
import { useRecordings, useRecordingUploads } from './useAudioTab';
import './audio.css';

/** Recordings go straight to storage, are transcribed by the backend, corrected here and trained. */
export function AudioTab({ chatbotId }: { chatbotId: string }) {
  const permissions = usePermissions();
  const canAdd = permissions.can('knowledgeBase', 'add');
  const canDelete = permissions.can('knowledgeBase', 'delete');
  const uploads = useRecordingUploads(chatbotId);
  const recordings = useRecordings(chatbotId, uploads.setFailure);

  return (
    <div className="pv-kn-audio">
      {!canAdd && !canDelete && <ViewOnlyBanner phrase="add or remove training sources" />}
      <AudioUploadCard canAdd={canAdd} uploads={uploads} />
      <section className="pv-records-card" aria-label="Recordings">
        <RecordingsTable
          rows={recordings.rows}
          loading={recordings.loading}
          loadFailure={recordings.loadFailure}
          canAdd={canAdd}
          canDelete={canDelete}
          opening={recordings.opening}
          onReview={recordings.openReview}
          onDelete={recordings.askDelete}
        />
      </section>
      {recordings.reviewing !== null && (
        <ReviewTranscriptDialog
          key={recordings.reviewing.id}
          recording={recordings.reviewing}
          onClose={recordings.closeReview}
          onConfirmed={recordings.refresh}
        />
      )}
      <DeleteRecordingDialog
        recording={recordings.deleting}
        pending={recordings.deletePending}
        failure={recordings.deleteFailure}
        onCancel={recordings.closeDelete}
        onConfirm={recordings.confirmDelete}
      />
    </div>
  );
}
