import { invoke, isDesktopShell } from '../desktop';

const CSV_MEDIA_TYPE = 'text/csv;charset=utf-8';

/** A browser download of `contents` under `name` through a temporary link. */
function browserDownload(name: string, contents: string, mediaType: string): void {
  const url = URL.createObjectURL(new Blob([contents], { type: mediaType }));
  try {
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.rel = 'noopener';
    link.style.display = 'none';
    document.body.append(link);
    link.click();
    link.remove();
  } finally {
    URL.revokeObjectURL(url);
  }
}

/** The two export helpers for one environment (inside the host or in a browser). */
export function fileExporter(inShell: boolean) {
  return {
    /**
     * Saves text where the user chooses. Inside the shell: true when written,
     * false when the save dialog was cancelled; a failure rejects with the
     * native "path: …" or "write: …" text. In a browser: a download, true.
     */
    exportTextFile: async (name: string, contents: string): Promise<boolean> => {
      if (inShell) return invoke<boolean>('export_file', { suggestedName: name, contents });
      browserDownload(name, contents, CSV_MEDIA_TYPE);
      return true;
    },
    /** As exportTextFile, for files of another type (the QR code's SVG). */
    exportTypedFile: async (name: string, contents: string, mediaType: string): Promise<void> => {
      if (inShell) {
        await invoke<boolean>('export_file', { suggestedName: name, contents });
        return;
      }
      browserDownload(name, contents, mediaType);
    },
  };
}

export const { exportTextFile, exportTypedFile } = fileExporter(isDesktopShell);
