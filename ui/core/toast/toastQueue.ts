export type ToastColor = 'red' | 'green' | 'yellow' | 'blue';
export type ToastPosition = 'top-left' | 'top-center' | 'top-right' | 'bottom-left' | 'bottom-center' | 'bottom-right';

export interface Toast {
  title: string;
  message: string;
  color: ToastColor;
  id?: string;
  position?: ToastPosition;
}

/** A toast once it has its identifier and position. */
export interface PlacedToast extends Toast {
  id: string;
  position: ToastPosition;
}

export const DEFAULT_TOAST_POSITION: ToastPosition = 'bottom-right';
export const TOASTS_SHOWN_PER_POSITION = 5;

/** Appends the toast unless one with its `id` is already shown or queued. */
export function addToast(toasts: readonly PlacedToast[], toast: PlacedToast): readonly PlacedToast[] {
  if (toasts.some((held) => held.id === toast.id)) return toasts;
  return [...toasts, toast];
}

export function removeToast(toasts: readonly PlacedToast[], id: string): readonly PlacedToast[] {
  return toasts.filter((held) => held.id !== id);
}

/**
 * Splits the toasts, held in arrival order, into those shown (the first five
 * of each position) and those waiting. Removing a shown toast therefore lets
 * the oldest waiting toast of the same position take its place.
 */
export function distributeToasts(toasts: readonly PlacedToast[]): { shown: PlacedToast[]; queued: PlacedToast[] } {
  const perPosition = new Map<ToastPosition, number>();
  const shown: PlacedToast[] = [];
  const queued: PlacedToast[] = [];
  for (const toast of toasts) {
    const count = perPosition.get(toast.position) ?? 0;
    if (count < TOASTS_SHOWN_PER_POSITION) {
      shown.push(toast);
      perPosition.set(toast.position, count + 1);
    } else {
      queued.push(toast);
    }
  }
  return { shown, queued };
}
