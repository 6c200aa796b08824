import { useCopyButton } from './useCopyButton';

/** Copies `text`; shows "✓ Copied" on green for 1.8 seconds after a copy. */
export function CopyButton({ text, label = 'Copy' }: { text: string; label?: string }) {
  const { copied, copy } = useCopyButton(text);
  return (
    <button type="button" className="pv-dp-copy" data-copied={copied} onClick={copy}>
      <span aria-live="polite">{copied ? '✓ Copied' : label}</span>
    </button>
  );
}
