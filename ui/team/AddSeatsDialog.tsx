import { Button, Group, Modal, Text } from '@mantine/core';
import { useMutation, useQueryClient } from '@tanstack/react-query';
import { useState } from 'react';
import { planKeys } from '../core/billing/plans';
import { teamKeys } from './api';
import { ErrorLine } from './AdminDialogs';
import { checkoutFailureText, openSeatCheckout, seatAddonOf } from './seatCheckout';
import { formatDollars, MAX_SEATS, MIN_SEATS, seatPrice } from './teamRules';
import { useActiveSubscription, usePlans } from './useTeam';

/** Buys more seats through the add-on checkout in the browser. */
export function AddSeatsDialog({ opened, onClose }: { opened: boolean; onClose: () => void }) {
  const [quantity, setQuantity] = useState(MIN_SEATS);
  const [error, setError] = useState('');
  const [opening, setOpening] = useState(false);
  const plans = usePlans(opened);
  const subscription = useActiveSubscription(opened);
  const client = useQueryClient();
  const addon = seatAddonOf(plans.data);
  const price = seatPrice(addon);
  const checkout = useMutation({
    mutationFn: () => openSeatCheckout(addon, subscription.data, quantity),
    onSuccess: () => {
      setOpening(true);
      void client.invalidateQueries({ queryKey: teamKeys.canAdd });
      void client.invalidateQueries({ queryKey: planKeys.activeSubscription });
    },
    onError: (failure) => setError(checkoutFailureText(failure)),
  });
  const close = () => {
    setQuantity(MIN_SEATS);
    setError('');
    setOpening(false);
    onClose();
  };

  return (
    <Modal opened={opened} onClose={close} title="Add team seats" centered>
      {opening ? (
        <>
          <Text size="sm">
            Checkout opened in your browser. Complete the purchase there — your seat limit updates automatically once
            payment succeeds.
          </Text>
          <Group justify="flex-end" mt="md">
            <Button onClick={close}>Done</Button>
          </Group>
        </>
      ) : (
        <>
          <Text size="sm">
            Each seat lets you invite one more administrator or staff member. Seats are billed as a recurring add-on.
          </Text>
          <div className="pv-team-seatbox">
            <div>
              <div className="pv-team-name">Team seats</div>
              <div className="pv-team-sub">{`$${price}/seat · ${plans.isPending ? 'loading plan…' : 'monthly'}`}</div>
            </div>
            <div className="pv-team-stepper">
              <Button
                size="xs"
                variant="default"
                aria-label="Fewer seats"
                disabled={quantity <= MIN_SEATS}
                onClick={() => setQuantity(quantity - 1)}
              >
                −
              </Button>
              <output aria-live="polite">{quantity}</output>
              <Button
                size="xs"
                variant="default"
                aria-label="More seats"
                disabled={quantity >= MAX_SEATS}
                onClick={() => setQuantity(quantity + 1)}
              >
                ＋
              </Button>
            </div>
          </div>
          <div className="pv-team-total">
            <span>Total</span>
            <strong>{`${formatDollars(price * quantity)}/mo`}</strong>
          </div>
          <ErrorLine text={error} />
          <Group justify="flex-end" mt="md">
            <Button variant="default" onClick={close}>
              Cancel
            </Button>
            <Button
              loading={checkout.isPending}
              disabled={plans.isPending || subscription.isPending}
              onClick={() => {
                setError('');
                checkout.mutate();
              }}
            >
              Continue to checkout
            </Button>
          </Group>
        </>
      )}
    </Modal>
  );
}
