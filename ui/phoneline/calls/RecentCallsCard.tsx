import '../../core/records/records.css';
import './calls.css';
import { Loader } from '@mantine/core';
import type { PhoneLineRecordsProps } from '../phoneLineSlots';
import type { VoiceCall } from '../voiceCall';
import { shortDateTime } from '../voiceLineRules';
import { callerNumber, formatCallDuration } from './callFormat';
import { TranscriptDialog } from './TranscriptDialog';
import { useRecentCalls } from './useRecentCalls';

function CallRow({ call, onOpen }: { call: VoiceCall; onOpen: () => void }) {
  const from = callerNumber(call) ?? 'Unknown caller';
  return (
    <li>
      <button type="button" className="pv-pl-calls-row" onClick={onOpen} aria-label={`Open call from ${from}`}>
        <span className="pv-pl-calls-from">{from}</span>
        <span className="pv-muted">{shortDateTime(call.startedAt)}</span>
        <span className="pv-muted">{formatCallDuration(call.durationSec)}</span>
        {call.endReason !== undefined && call.endReason !== '' && (
          <span className="pv-muted pv-pl-calls-reason">{`· ${call.endReason}`}</span>
        )}
      </button>
    </li>
  );
}

/** The line's latest calls; a row opens its transcript. */
export function RecentCallsCard(props: PhoneLineRecordsProps) {
  const card = useRecentCalls(props);
  return (
    <section className="pv-records-card pv-pl-calls" aria-labelledby="pv-pl-calls-title">
      <div className="pv-row">
        <h2 id="pv-pl-calls-title">Recent calls</h2>
        <span className="pv-spacer" />
        <button
          type="button"
          className="pv-button"
          disabled={card.calls.length === 0 || card.exporting}
          aria-busy={card.exporting}
          onClick={() => void card.exportCsv()}
        >
          {card.exporting && <Loader size={12} className="pv-pl-calls-spinner" aria-hidden="true" />}
          Export CSV
        </button>
      </div>
      {card.loading ? (
        <p className="pv-muted" role="status">
          Loading…
        </p>
      ) : card.calls.length === 0 ? (
        <p className="pv-muted">No calls yet.</p>
      ) : (
        <ul className="pv-pl-calls-list">
          {card.calls.map((call) => (
            <CallRow
              key={call.id}
              call={call}
              onOpen={() => {
                card.setOpenCall(call);
              }}
            />
          ))}
        </ul>
      )}
      <TranscriptDialog
        call={card.openCall}
        onClose={() => {
          card.setOpenCall(null);
        }}
        onDownload={(call) => void card.downloadTranscript(call)}
      />
    </section>
  );
}
