import { installFakeBridge } from './fakeBridge';

type Command = (args: Record<string, unknown>) => unknown;

/**
 * A fake host that answers native commands by name. A handler may return a
 * promise; throwing a string plays a native failure. Unknown commands fail
 * the way the host does. `calls(name)` counts the invocations of one command.
 */
export function installNativeCommands(commands: Record<string, Command>) {
  const bridge = installFakeBridge((message) => {
    const cmd = String(message.cmd);
    const handler = commands[cmd];
    // eslint-disable-next-line @typescript-eslint/only-throw-error -- the host's failures are plain strings
    if (!handler) throw `unknown command: ${cmd}`;
    return handler((message.args ?? {}) as Record<string, unknown>);
  });
  const calls = (cmd: string) =>
    bridge.post.mock.calls.filter(([message]) => (message as { cmd?: unknown }).cmd === cmd).length;
  return { ...bridge, calls };
}

/** A command handler that fails with the native error text `text`. */
export function failsWith(text: string): () => never {
  return () => {
    // eslint-disable-next-line @typescript-eslint/only-throw-error -- the host's failures are plain strings
    throw text;
  };
}
