import { CloseButton } from '@mantine/core';
import { useEffect } from 'react';
import { distributeToasts, type PlacedToast, type ToastPosition } from './toastQueue';
import { useToastStore } from './toastStore';

/** How long a shown toast stays before it goes by itself. */
const TOAST_LIFETIME_MS = 6000;

const POSITIONS: ToastPosition[] = [
  'top-left',
  'top-center',
  'top-right',
  'bottom-left',
  'bottom-center',
  'bottom-right',
];

function ToastCard({ toast, onClose }: { toast: PlacedToast; onClose: (id: string) => void }) {
  // The clock starts when the toast is shown, not while it waits in the queue.
  useEffect(() => {
    const timer = window.setTimeout(() => {
      onClose(toast.id);
    }, TOAST_LIFETIME_MS);
    return () => {
      window.clearTimeout(timer);
    };
  }, [toast.id, onClose]);
  return (
    // Not a live region itself: the window's one polite region reads the toast out (toastStore).
    <div className={`pv-toast pv-toast-${toast.color}`}>
      <div className="pv-toast-body">
        <div className="pv-toast-title">{toast.title}</div>
        <div className="pv-toast-message">{toast.message}</div>
      </div>
      <CloseButton
        size="sm"
        aria-label="Close notification"
        onClick={() => {
          onClose(toast.id);
        }}
      />
    </div>
  );
}

/** Draws the shown toasts in their corners; mounted once by the app root. */
export function ToastHost() {
  const toasts = useToastStore((state) => state.toasts);
  const dismiss = useToastStore((state) => state.dismiss);
  const { shown } = distributeToasts(toasts);
  return (
    <>
      {POSITIONS.map((position) => {
        const here = shown.filter((toast) => toast.position === position);
        if (here.length === 0) return null;
        return (
          <div key={position} className={`pv-toasts pv-toasts-${position}`}>
            {here.map((toast) => (
              <ToastCard key={toast.id} toast={toast} onClose={dismiss} />
            ))}
          </div>
        );
      })}
    </>
  );
}
