import { type DragEvent, useState } from 'react';

function carriesFiles(event: DragEvent): boolean {
  return event.dataTransfer.types.includes('Files');
}

/**
 * Drag-and-drop of files over an area. Enter and leave are counted because
 * each child the pointer crosses fires its own pair; the overlay shows while
 * the count is above zero and the drag carries files.
 */
export function useFileDrop(accept: boolean, onFiles: (files: File[]) => void) {
  const [depth, setDepth] = useState(0);
  const [withFiles, setWithFiles] = useState(false);

  const handlers = {
    onDragEnter: (event: DragEvent) => {
      event.preventDefault();
      setWithFiles(carriesFiles(event));
      setDepth((count) => count + 1);
    },
    onDragLeave: (event: DragEvent) => {
      event.preventDefault();
      setDepth((count) => Math.max(0, count - 1));
    },
    onDragOver: (event: DragEvent) => {
      // Without this the web view refuses the drop (or opens the file itself).
      event.preventDefault();
    },
    onDrop: (event: DragEvent) => {
      event.preventDefault();
      setDepth(0);
      setWithFiles(false);
      const files = Array.from(event.dataTransfer.files);
      if (accept && files.length > 0) onFiles(files);
    },
  };

  return { handlers, over: depth > 0 && withFiles };
}
