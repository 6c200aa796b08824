import { Button, Loader } from '@mantine/core';
import { useContext } from 'react';
import type { FrameViewProps } from '../core/frame/viewRegistry';
import '../core/records/records.css';
import '../core/records/fieldBox.css';
import { CallSettingsCard } from './CallSettingsCard';
import { LineTiles } from './LineTiles';
import { BuyNumberDialog, ReleaseNumberDialog } from './NumberDialogs';
import { NumbersCard } from './NumbersCard';
import { PhoneLineSlotsContext } from './phoneLineSlots';
import { TierCards } from './TierCards';
import { useNumberDialogs } from './useNumberDialogs';
import { usePhoneLineView } from './usePhoneLineView';
import { useVoiceLineCheckout } from './useVoiceLineCheckout';
import { useVoicePreview } from './useVoicePreview';
import './phoneline.css';

export interface PhoneLineViewProps extends Partial<FrameViewProps> {
  /** Whether the desktop app's return events reach the view (tests say so). */
  inShell?: boolean;
}

export default function PhoneLineView({ inShell }: PhoneLineViewProps) {
  const view = usePhoneLineView();
  const { Records } = useContext(PhoneLineSlotsContext);
  const checkout = useVoiceLineCheckout(view.report, inShell);
  const preview = useVoicePreview(view.report);
  const chatbotId = view.chatbot?.id ?? '';
  const line = view.overview?.subscription ?? undefined;
  const dialogs = useNumberDialogs({ chatbotId, subscriptionId: line?.id ?? '' }, view.report, view.refresh);

  if (view.empty) {
    return (
      <div className="pv-records pv-pl">
        <p className="pv-muted">Create a chatbot first.</p>
      </div>
    );
  }

  return (
    <div className="pv-records pv-pl">
      <header className="pv-pl-head">
        <div>
          <h1 className="pv-pl-title">Phone line</h1>
          <p className="pv-muted">
            A real phone number that answers with {view.chatbot?.name ?? 'your bot'}’s knowledge.
          </p>
        </div>
        <p className="pv-pl-status" role="status">
          {view.status}
        </p>
      </header>

      {view.loading && <Loader size="sm" aria-label="Loading the voice line" />}
      {view.state === 'failed' && (
        <p className="pv-pl-failed" role="alert">
          Could not load the voice line.
        </p>
      )}
      {view.state === 'none' && (
        <TierCards
          starting={checkout.starting}
          awaitingConfirmation={checkout.pendingFor(chatbotId)}
          verifying={checkout.verifying}
          onSubscribe={(tier) => {
            checkout.subscribe(tier, chatbotId);
          }}
          onConfirm={checkout.confirm}
        />
      )}
      {view.overview !== undefined && line !== undefined && (
        <>
          <LineTiles overview={view.overview} />
          <CallSettingsCard
            line={line}
            pending={view.pendingChange}
            onChange={(change) => {
              view.change(line.id, change);
            }}
            previewLoading={preview.loading}
            onPreview={(voice) => void preview.play(voice)}
          />
          <NumbersCard
            numbers={view.overview.numbers ?? []}
            onBuy={dialogs.buyDialog.open}
            onRelease={dialogs.releaseDialog.open}
          />
          {Records && (
            <Records chatbotId={chatbotId} recentCalls={view.overview.recentCalls} reportStatus={view.report} />
          )}
          <div>
            <Button
              variant="subtle"
              className="pv-pl-cancel"
              disabled={line.cancelAtPeriodEnd === true || view.cancelling}
              onClick={() => {
                view.cancel(line.id);
              }}
            >
              {line.cancelAtPeriodEnd === true ? 'Cancellation scheduled' : 'Cancel voice line'}
            </Button>
          </div>
          <BuyNumberDialog dialog={dialogs.buyDialog} />
          <ReleaseNumberDialog dialog={dialogs.releaseDialog} />
        </>
      )}
    </div>
  );
}
