import { describe, expect, it } from 'vitest';
import { installFakeBridge, postedOps } from '../../test/fakeBridge';
import { notificationBody, notifyReply } from './replyNotification';

function shell({ focused = false, granted = true, grantOnRequest = 'granted', notifyFails = false } = {}) {
  return installFakeBridge((message) => {
    switch (message.op) {
      case 'window.isFocused':
        return focused;
      case 'notification.isPermissionGranted':
        return granted;
      case 'notification.requestPermission':
        return grantOnRequest;
      case 'notification.notify':
        if (notifyFails) throw new Error('no notification daemon');
        return null;
      default:
        return null;
    }
  });
}

describe('notifyReply', () => {
  it('notifies with the bot name and the answer when the window is in the background', async () => {
    const { post } = shell();
    await notifyReply('Acme Support', 'Refunds take 5 to 7 business days.', true);
    expect(post).toHaveBeenLastCalledWith({
      kind: 'shell',
      op: 'notification.notify',
      args: { title: 'Acme Support replied', body: 'Refunds take 5 to 7 business days.' },
    });
  });

  it.each([
    { name: 'outside the shell', inShell: false, setup: {}, off: false },
    { name: 'while the window has focus', inShell: true, setup: { focused: true }, off: false },
    { name: 'when the preference is off', inShell: true, setup: {}, off: true },
    {
      name: 'when permission is refused',
      inShell: true,
      setup: { granted: false, grantOnRequest: 'denied' },
      off: false,
    },
  ])('stays quiet $name', async ({ inShell, setup, off }) => {
    if (off) window.localStorage.setItem('palvinor-notif-agent-replies', 'off');
    const { post } = shell(setup);
    await notifyReply('Acme Support', 'Hello', inShell);
    expect(postedOps(post)).not.toContain('notification.notify');
  });

  it('asks for permission once when not yet granted, and swallows failures', async () => {
    const { post } = shell({ granted: false, notifyFails: true });
    await expect(notifyReply('Bot', 'Hi', true)).resolves.toBeUndefined();
    expect(postedOps(post)).toEqual([
      'window.isFocused',
      'notification.isPermissionGranted',
      'notification.requestPermission',
      'notification.notify',
    ]);
  });

  it('cuts long answers to 120 characters', () => {
    expect(notificationBody('x'.repeat(121))).toBe(`${'x'.repeat(120)}…`);
    expect(notificationBody('x'.repeat(120))).toBe('x'.repeat(120));
  });
});
