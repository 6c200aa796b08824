import { formatThousands } from '../../core/format/numbers';
import type { AudioTranscription } from './api';
import { addedDate, formatDuration, recordingStatusLook, recordingTitle } from './audioRules';

interface Props {
  rows: readonly AudioTranscription[];
  loading: boolean;
  loadFailure: string | null;
  canAdd: boolean;
  canDelete: boolean;
  opening: string | null;
  onReview: (recording: AudioTranscription) => void;
  onDelete: (recording: AudioTranscription) => void;
}

const COLUMN_COUNT = 6;
const LOADING_ROWS = 3;

function StatusCell({ status }: { status: string }) {
  const look = recordingStatusLook(status);
  return (
    <span className="pv-kn-status">
      <span className="pv-kn-dot" style={{ background: look.color }} aria-hidden="true" />
      <span className="pv-kn-audio-state" data-tone={look.tone}>
        {look.label}
      </span>
    </span>
  );
}

function Actions({
  recording,
  canAdd,
  canDelete,
  opening,
  onReview,
  onDelete,
}: Omit<Props, 'rows' | 'loading' | 'loadFailure'> & { recording: AudioTranscription }) {
  const title = recordingTitle(recording);
  const action = recording.status === 'REVIEW' ? 'Review & train' : recording.status === 'TRAINED' ? 'View' : null;
  return (
    <span className="pv-row pv-kn-audio-actions">
      {action !== null && (
        <button
          type="button"
          className="pv-button"
          aria-label={`${action} ${title}`}
          disabled={(action === 'Review & train' && !canAdd) || opening === recording.id}
          onClick={() => {
            onReview(recording);
          }}
        >
          {action}
        </button>
      )}
      <button
        type="button"
        className="pv-button"
        data-variant="danger"
        aria-label={`Delete ${title}`}
        disabled={!canDelete}
        onClick={() => {
          onDelete(recording);
        }}
      >
        Delete
      </button>
    </span>
  );
}

/** The bot's recordings in the backend's order. */
export function RecordingsTable(props: Props) {
  const { rows, loading, loadFailure } = props;
  return (
    <table className="pv-table pv-kn-table pv-kn-audio-table">
      <thead>
        <tr>
          <th>Title</th>
          <th>Status</th>
          <th>Duration</th>
          <th>Characters</th>
          <th>Added</th>
          <th>
            <span className="pv-kn-audio-hidden">Actions</span>
          </th>
        </tr>
      </thead>
      <tbody>
        {loading &&
          Array.from({ length: LOADING_ROWS }, (_, i) => (
            <tr key={i}>
              <td colSpan={COLUMN_COUNT}>
                <span className="pv-kn-placeholder pv-kn-row-placeholder" role="status" aria-label="Loading" />
              </td>
            </tr>
          ))}
        {!loading && loadFailure !== null && (
          <tr>
            <td colSpan={COLUMN_COUNT} className="pv-kn-failure" role="alert">
              {loadFailure}
            </td>
          </tr>
        )}
        {!loading && loadFailure === null && rows.length === 0 && (
          <tr>
            <td colSpan={COLUMN_COUNT} className="pv-muted">
              No recordings yet — upload audio above to train from it.
            </td>
          </tr>
        )}
        {rows.map((recording) => {
          const title = recordingTitle(recording);
          return (
            <tr key={recording.id}>
              <td>
                <span className="pv-kn-name pv-kn-audio-title" title={recording.title ?? recording.fileName ?? title}>
                  {title}
                </span>
              </td>
              <td>
                <StatusCell status={recording.status} />
              </td>
              <td>{formatDuration(recording.durationSeconds)}</td>
              <td>{formatThousands(recording.charCount ?? 0)}</td>
              <td>{addedDate(recording.createdAt)}</td>
              <td>
                <Actions recording={recording} {...props} />
              </td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}
