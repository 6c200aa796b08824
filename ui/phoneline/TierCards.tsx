import { Button } from '@mantine/core';
import { VOICE_TIERS } from './voiceLineRules';

/** The tiers a bot without a line can subscribe to, and the confirmation once a checkout is open. */
export function TierCards(props: {
  starting: boolean;
  awaitingConfirmation: boolean;
  verifying: boolean;
  onSubscribe: (tier: string) => void;
  onConfirm: () => void;
}) {
  return (
    <>
      <div className="pv-pl-tiers">
        {VOICE_TIERS.map((tier) => (
          <section key={tier.id} className="pv-pl-tier" aria-labelledby={`pv-pl-tier-${tier.id}`}>
            <h2 id={`pv-pl-tier-${tier.id}`}>{tier.name}</h2>
            <p className="pv-pl-price">
              <strong>{tier.price}</strong>
              <span className="pv-muted">/mo</span>
            </p>
            <p className="pv-muted">{tier.blurb}</p>
            <Button
              fullWidth
              loading={props.starting}
              aria-label={`Get started with ${tier.name}`}
              onClick={() => {
                props.onSubscribe(tier.id);
              }}
            >
              Get started
            </Button>
          </section>
        ))}
      </div>
      {props.awaitingConfirmation && (
        <div className="pv-pl-confirm">
          <p>Checkout opened in your browser. Once you’ve paid, confirm here to provision the line.</p>
          <Button variant="light" loading={props.verifying} onClick={props.onConfirm}>
            I’ve completed checkout
          </Button>
        </div>
      )}
    </>
  );
}
