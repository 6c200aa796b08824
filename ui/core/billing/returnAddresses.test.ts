import { describe, expect, it } from 'vitest';
import { installFakeBridge } from '../../test/fakeBridge';
import { config } from '../config';
import { billingReturnAddresses, billingReturnBase } from './returnAddresses';

function bridgeAnswering(port: unknown) {
  return installFakeBridge((message) => {
    if (message.cmd !== 'start_billing_return_listener') throw new Error(`unexpected ${String(message.cmd)}`);
    // The bridge rejects with the native error string.
    // eslint-disable-next-line @typescript-eslint/only-throw-error -- what the host's bridge does
    if (port instanceof Error) throw port.message;
    return port;
  });
}

describe('billing return addresses', () => {
  it('point at a new loopback listener for each visit inside the app', async () => {
    const bridge = bridgeAnswering(48213);
    expect(await billingReturnAddresses('/profile', true)).toEqual({
      successUrl: 'http://127.0.0.1:48213/return?status=success',
      cancelUrl: 'http://127.0.0.1:48213/return?status=canceled',
      portalUrl: 'http://127.0.0.1:48213/return?status=portal',
    });
    await billingReturnBase(true);
    expect(bridge.post).toHaveBeenCalledTimes(2);
  });

  it.each([
    ['outside the app', false, 48213],
    ['a listener that fails', true, new Error('loopback: Address already in use')],
    ['an answer that is no port', true, '48213'],
    ['a port out of range', true, 70000],
  ])('fall back to the web site for %s', async (_case, inShell, port) => {
    const bridge = bridgeAnswering(port);
    expect(await billingReturnAddresses('/profile', inShell)).toEqual({
      successUrl: `${config.website}/profile?status=success`,
      cancelUrl: `${config.website}/profile?status=canceled`,
      portalUrl: `${config.website}/profile?status=portal`,
    });
    if (!inShell) expect(bridge.post).not.toHaveBeenCalled();
  });
});
