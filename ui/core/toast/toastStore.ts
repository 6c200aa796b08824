import { create } from 'zustand';
import { announce } from '../a11y/announcer';
import { addToast, DEFAULT_TOAST_POSITION, type PlacedToast, removeToast, type Toast } from './toastQueue';

interface ToastState {
  /** Shown and waiting toasts together, in arrival order. */
  toasts: readonly PlacedToast[];
  show: (toast: Toast) => string;
  dismiss: (id: string) => void;
}

export function createToastStore() {
  let issued = 0;
  return create<ToastState>()((set, get) => ({
    toasts: [],
    show: (toast) => {
      issued += 1;
      const id = toast.id ?? `toast-${String(issued)}`;
      const placed: PlacedToast = { ...toast, id, position: toast.position ?? DEFAULT_TOAST_POSITION };
      const before = get().toasts;
      const after = addToast(before, placed);
      set({ toasts: after });
      // Read out once, when it arrives (a queued one too: speech has no corners to wait for).
      if (after.length > before.length) announce(`${placed.title}. ${placed.message}`);
      return id;
    },
    dismiss: (id) => {
      set({ toasts: removeToast(get().toasts, id) });
    },
  }));
}

export const useToastStore = createToastStore();

/** Shows a toast (or queues it behind the five shown at its position); answers its identifier. */
export function showToast(toast: Toast): string {
  return useToastStore.getState().show(toast);
}
