import { Button } from '@mantine/core';
import type { SubscriptionDisplay } from './api';

/** The plan tile: the plan's name and, below enterprise, the way to a bigger one. */
export function PlanTile({
  subscription,
  onUpgrade,
}: {
  subscription: SubscriptionDisplay | null | undefined;
  onUpgrade: () => void;
}) {
  const plan = subscription?.plan;
  return (
    <section className="pv-plan-tile" aria-label="Plan">
      <div className="pv-plan-name">{plan?.name ?? 'Free Plan'}</div>
      <p className="pv-plan-line">More messages, smarter bots, better control. 🚀</p>
      {plan?.type !== 'ENTERPRISE' && (
        <Button variant="white" color="primary" size="xs" onClick={onUpgrade}>
          Upgrade Now
        </Button>
      )}
    </section>
  );
}
