import { useTimedValue } from '../core/records/useTimedFlag';

const COPIED_MS = 1800;

/** Copies text to the clipboard; when the clipboard refuses, offers it in a prompt box to copy by hand. */
export async function copyText(text: string): Promise<boolean> {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    window.prompt('Copy manually:', text);
    return false;
  }
}

export function useCopyButton(text: string) {
  const [copied, markCopied] = useTimedValue<true>(COPIED_MS);
  return {
    copied: copied === true,
    copy: () => {
      void copyText(text).then((ok) => {
        if (ok) markCopied(true);
      });
    },
  };
}
