import { create } from 'zustand';

/** Kept in the region at once: enough for a toast and an answer arriving together. */
const KEPT = 5;

export interface Announcement {
  id: number;
  text: string;
}

interface AnnouncerState {
  announcements: readonly Announcement[];
  announce: (text: string) => void;
}

export function createAnnouncer() {
  let issued = 0;
  return create<AnnouncerState>()((set, get) => ({
    announcements: [],
    announce: (text) => {
      const trimmed = text.trim();
      if (trimmed === '') return;
      issued += 1;
      // Each announcement is a node of its own: screen readers read additions, so the same
      // text said twice is still heard twice, and a second one does not cut off the first.
      set({ announcements: [...get().announcements, { id: issued, text: trimmed }].slice(-KEPT) });
    },
  }));
}

export const useAnnouncer = createAnnouncer();

/** Says `text` to screen readers through the window's one polite live region, without showing it. */
export function announce(text: string): void {
  useAnnouncer.getState().announce(text);
}
