import { appWindow, isDesktopShell, notifications } from '../../core/desktop';
import { notificationOn } from '../../core/notifications/notificationKinds';

export function notificationBody(answer: string): string {
  return answer.length > 120 ? `${answer.slice(0, 120)}…` : answer;
}

/**
 * Tells a user who looked away that the bot answered: only inside the desktop
 * app, only while the window is not focused, and only when the preference is
 * not "off". Never fails visibly.
 */
export async function notifyReply(
  chatbotName: string,
  answer: string,
  inShell: boolean = isDesktopShell,
): Promise<void> {
  try {
    if (!inShell) return;
    if (!notificationOn('agent-replies')) return;
    if (await appWindow.isFocused()) return;
    let granted = await notifications.isPermissionGranted();
    if (!granted) granted = (await notifications.requestPermission()) === 'granted';
    if (!granted) return;
    await notifications.notify(`${chatbotName} replied`, notificationBody(answer));
  } catch {
    // A notification is a courtesy; the answer is already on screen.
  }
}
