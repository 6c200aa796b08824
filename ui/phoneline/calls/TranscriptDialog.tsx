import { Button, Group, Modal } from '@mantine/core';
import type { VoiceCall } from '../voiceCall';
import { shortDateTime } from '../voiceLineRules';
import { callerNumber, formatCallDuration } from './callFormat';
import { speakerOf, transcriptEntries } from './transcriptText';

/** One call's details and transcript, with its download. */
export function TranscriptDialog({
  call,
  onClose,
  onDownload,
}: {
  call: VoiceCall | null;
  onClose: () => void;
  onDownload: (call: VoiceCall) => void;
}) {
  const entries = call === null ? [] : transcriptEntries(call);
  return (
    <Modal
      opened={call !== null}
      onClose={onClose}
      title={`Call from ${call === null ? '' : (callerNumber(call) ?? 'unknown')}`}
      size="lg"
      classNames={{ content: 'pv-dialog', header: 'pv-dialog' }}
    >
      {call !== null && (
        <div className="pv-pl-calls-dialog">
          <p className="pv-muted">
            {`${shortDateTime(call.startedAt)} · ${formatCallDuration(call.durationSec)}`}
            {call.endReason !== undefined && call.endReason !== '' && ` · ${call.endReason}`}
          </p>
          <div className="pv-pl-calls-transcript" tabIndex={0} role="region" aria-label="Transcript">
            {entries.length === 0 ? (
              <p className="pv-muted">No transcript available for this call.</p>
            ) : (
              entries.map((entry, index) => (
                <p key={index}>
                  <strong>{speakerOf(entry)}</strong>: {entry.text ?? ''}
                </p>
              ))
            )}
          </div>
          <Group justify="flex-end">
            <Button
              variant="default"
              onClick={() => {
                onDownload(call);
              }}
            >
              Download transcript (.txt)
            </Button>
            <Button onClick={onClose}>Close</Button>
          </Group>
        </div>
      )}
    </Modal>
  );
}
