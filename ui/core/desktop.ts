/**
 * The one module that talks to the desktop host.
 *
 * The host injects, at document start, a page script that defines
 * `window.__PALVINOR__` with two functions:
 *   post(message) → Promise   (rejects with an Error whose message is the native error text)
 *   on(event, handler) → unlisten
 * Messages are `{ kind: "invoke", cmd, args }` for native commands and
 * `{ kind: "shell", op, args }` for shell services (window, opener,
 * notifications, updater, process).
 *
 * Outside the shell (a plain browser, tests) the window functions do nothing,
 * `invoke` rejects with NOT_IN_DESKTOP_SHELL and the rest fall back to the
 * browser's own means where there are any.
 */

export interface DesktopBridge {
  post(message: object): Promise<unknown>;
  on(event: string, handler: (payload: unknown) => void): () => void;
}

declare global {
  interface Window {
    __PALVINOR__?: DesktopBridge;
  }
}

export const NOT_IN_DESKTOP_SHELL = 'not running in the desktop app';

/** Looked up on every call so tests can install a fake bridge. */
function bridge(): DesktopBridge | undefined {
  return typeof window === 'undefined' ? undefined : window.__PALVINOR__;
}

/**
 * Whether the UI runs inside the desktop host. The host defines the bridge
 * before any page script runs, so this is settled when the module loads.
 */
export const isDesktopShell: boolean = bridge() !== undefined;

/** Turns whatever a rejection carries into the plain text the UI shows and tests. */
export function errorText(error: unknown): string {
  switch (typeof error) {
    case 'string':
      return error;
    case 'number':
    case 'boolean':
    case 'bigint':
      return String(error);
    case 'object': {
      if (error === null) return 'unknown error';
      // Error instances and error-like objects alike.
      if ('message' in error && typeof error.message === 'string') return error.message;
      try {
        return JSON.stringify(error);
      } catch {
        return 'unknown error';
      }
    }
    default:
      return 'unknown error';
  }
}

/** Posts a message to the host; any failure, or no host, rejects with a plain string. */
async function send<T>(message: object): Promise<T> {
  const b = bridge();
  // The contract is "failures are plain strings"; callers test their prefixes.
  // eslint-disable-next-line @typescript-eslint/only-throw-error
  if (!b) throw NOT_IN_DESKTOP_SHELL;
  try {
    return (await b.post(message)) as T;
  } catch (error) {
    // eslint-disable-next-line @typescript-eslint/only-throw-error
    throw errorText(error);
  }
}

function shell<T = unknown>(op: string, args: object = {}): Promise<T> {
  return send<T>({ kind: 'shell', op, args });
}

/**
 * Runs a native command. Resolves with its JSON result; rejects with the
 * native error string (always a string).
 */
export function invoke<T = unknown>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  return send<T>({ kind: 'invoke', cmd: command, args });
}

/** Subscribes to a native event ("billing:return", …); returns the unlisten function. */
export function listen(event: string, handler: (payload: unknown) => void): () => void {
  const b = bridge();
  if (!b) return () => undefined;
  return b.on(event, handler);
}

/** Fire-and-forget window operation: nothing outside the shell, never a visible failure. */
function windowOp(op: string): Promise<void> {
  return shell(op).then(
    () => undefined,
    () => undefined,
  );
}

export const appWindow = {
  minimize: (): Promise<void> => windowOp('window.minimize'),
  toggleMaximize: (): Promise<void> => windowOp('window.toggleMaximize'),
  close: (): Promise<void> => windowOp('window.close'),
  startDragging: (): Promise<void> => windowOp('window.startDragging'),
  /** Outside the shell: whether the browser tab has the focus. */
  isFocused: async (): Promise<boolean> => {
    if (!bridge()) return document.hasFocus();
    return (await shell('window.isFocused')) === true;
  },
};

/** Opens a URL with the system (the default browser); outside the shell in a new tab. */
export async function openUrl(url: string): Promise<void> {
  if (bridge()) {
    await shell('opener.open', { url });
    return;
  }
  window.open(url, '_blank', 'noopener,noreferrer');
}

function browserNotifications(): typeof Notification | undefined {
  return typeof Notification === 'undefined' ? undefined : Notification;
}

export const notifications = {
  isPermissionGranted: async (): Promise<boolean> => {
    if (bridge()) return (await shell('notification.isPermissionGranted')) === true;
    return browserNotifications()?.permission === 'granted';
  },
  /** Resolves "granted", "denied" or "default". */
  requestPermission: async (): Promise<string> => {
    if (bridge()) return String(await shell('notification.requestPermission'));
    return (await browserNotifications()?.requestPermission()) ?? 'denied';
  },
  notify: async (title: string, body: string): Promise<void> => {
    if (bridge()) {
      await shell('notification.notify', { title, body });
      return;
    }
    const N = browserNotifications();
    if (N?.permission === 'granted') new N(title, { body });
  },
};

export const updater = {
  /** The host's answer about an available update; null outside the shell. */
  check: async (): Promise<unknown> => {
    if (!bridge()) return null;
    return shell('updater.check');
  },
  /** Downloads and installs the pending update; progress arrives as "updater:progress" events. */
  downloadAndInstall: async (onProgress?: (progress: unknown) => void): Promise<void> => {
    const unlisten = onProgress ? listen('updater:progress', onProgress) : undefined;
    try {
      await shell('updater.downloadAndInstall');
    } finally {
      unlisten?.();
    }
  },
};

export const deepLinks = {
  /**
   * Tells the host that the page now listens for "deep-link:conversation", so
   * a link that started the program (held until now) is delivered. Nothing
   * outside the shell.
   */
  listening: async (): Promise<void> => {
    if (!bridge()) return;
    await shell('deeplinks.listening');
  },
};

/** Restarts the program; outside the shell reloads the page. */
export async function relaunch(): Promise<void> {
  if (bridge()) {
    await shell('process.relaunch');
    return;
  }
  window.location.reload();
}
