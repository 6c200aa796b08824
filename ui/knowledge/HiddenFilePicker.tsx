import type { RefObject } from 'react';

/** The system file chooser behind a visible button (which calls `inputRef.current.click()`). */
export function HiddenFilePicker({
  inputRef,
  accept,
  testId,
  onFiles,
}: {
  inputRef: RefObject<HTMLInputElement | null>;
  accept: string;
  testId: string;
  onFiles: (files: File[]) => void;
}) {
  return (
    <input
      ref={inputRef}
      type="file"
      multiple
      hidden
      accept={accept}
      data-testid={testId}
      onChange={(event) => {
        const files = Array.from(event.currentTarget.files ?? []);
        // Picking the same file again must fire a change too.
        event.currentTarget.value = '';
        onFiles(files);
      }}
    />
  );
}
