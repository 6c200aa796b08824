import { sizeInMegabytes, processingLabel } from './attachmentRules';
import type { ChatAttachments } from './useChatAttachments';

export function PendingChips({ attachments }: { attachments: ChatAttachments }) {
  if (attachments.pending.length === 0) return null;
  return (
    <ul className="pv-attach-chips" aria-label="Files to send">
      {attachments.pending.map((file, index) => (
        <li key={`${file.name}-${String(index)}`} className="pv-attach-chip">
          <span aria-hidden="true">📎</span>
          <span className="pv-chip-name">{file.name}</span>
          <span className="pv-chip-size">{sizeInMegabytes(file.size)}</span>
          <button
            type="button"
            aria-label={`Remove ${file.name}`}
            onClick={() => {
              attachments.removePending(index);
            }}
          >
            ✕
          </button>
        </li>
      ))}
    </ul>
  );
}

const clamp = (value: number, min: number, max: number) => Math.min(max, Math.max(min, value));

export function UploadStatus({ attachments }: { attachments: ChatAttachments }) {
  const followed = Object.entries(attachments.processing);
  if (attachments.uploading.length === 0 && followed.length === 0) return null;
  return (
    <div className="pv-upload-status" role="status" aria-label="Document upload status">
      {attachments.uploading.map((file, i) => (
        <div key={`${file.name}-${String(i)}`} className="pv-doc-card">
          <div className="pv-doc-line">
            <span aria-hidden="true">📎</span>
            <span className="pv-chip-name">{file.name}</span>
            <span className="pv-chip-size">{sizeInMegabytes(file.size)}</span>
            <span>Uploading…</span>
          </div>
          <div className="pv-upload-bar pv-bar-indeterminate">
            <span />
          </div>
        </div>
      ))}
      {followed.map(([id, entry]) => (
        <div key={id} className="pv-doc-card">
          <div className="pv-doc-line">
            <span aria-hidden="true">📄</span>
            <span className="pv-chip-name">{entry.fileName}</span>
            {entry.status === 'completed' ? (
              <span style={{ color: '#16A34A' }}>✓ Ready for chat</span>
            ) : entry.status === 'failed' ? (
              <span style={{ color: '#DC2626' }}>⚠ Processing failed — text search only</span>
            ) : (
              <span>
                {processingLabel(entry.status)} {Math.round(clamp(entry.progress, 0, 100))}%
              </span>
            )}
          </div>
          {entry.status !== 'completed' && entry.status !== 'failed' && (
            <div className="pv-upload-bar">
              <span style={{ width: `${String(clamp(entry.progress, 4, 100))}%` }} />
            </div>
          )}
        </div>
      ))}
    </div>
  );
}
