import { act, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it } from 'vitest';
import { renderWithKit } from '../../test/renderWithKit';
import { useAnnouncer } from '../a11y/announcer';
import { LiveRegion } from '../a11y/LiveRegion';
import { ToastHost } from './ToastHost';
import { distributeToasts } from './toastQueue';
import { createToastStore, showToast, useToastStore } from './toastStore';

afterEach(() => {
  useToastStore.setState({ toasts: [] });
  useAnnouncer.setState({ announcements: [] });
});

const toast = (title: string, extra: object = {}) => ({
  title,
  message: `${title} body`,
  color: 'blue' as const,
  ...extra,
});

describe('toast queue', () => {
  it('shows five per position, queues the rest in order, and promotes the oldest waiting one when a shown one goes', () => {
    const store = createToastStore();
    const ids = ['1', '2', '3', '4', '5', '6', '7'].map((n) => store.getState().show(toast(`t${n}`)));
    store.getState().show(toast('top', { position: 'top-center' }));
    const titles = () => {
      const { shown, queued } = distributeToasts(store.getState().toasts);
      return { shown: shown.map((t) => t.title), queued: queued.map((t) => t.title) };
    };
    expect(titles()).toEqual({ shown: ['t1', 't2', 't3', 't4', 't5', 'top'], queued: ['t6', 't7'] });
    store.getState().dismiss(ids[2] ?? '');
    expect(titles()).toEqual({ shown: ['t1', 't2', 't4', 't5', 't6', 'top'], queued: ['t7'] });
  });

  it('adds a toast with a known id only once, whether that one is shown or queued, and answers the id', () => {
    const store = createToastStore();
    for (let i = 0; i < 6; i += 1) store.getState().show(toast(`t${String(i)}`, { id: `id-${String(i)}` }));
    expect(store.getState().show(toast('again', { id: 'id-0' }))).toBe('id-0');
    expect(store.getState().show(toast('again', { id: 'id-5' }))).toBe('id-5');
    expect(store.getState().toasts.map((t) => t.title)).toEqual(['t0', 't1', 't2', 't3', 't4', 't5']);
    const fresh = [store.getState().show(toast('a')), store.getState().show(toast('b'))];
    expect(new Set(fresh).size).toBe(2);
  });

  it('draws the shown toasts and lets the user close one, bringing in the next', async () => {
    const user = userEvent.setup();
    renderWithKit(<ToastHost />);
    act(() => {
      for (let i = 1; i <= 6; i += 1) showToast(toast(`Toast ${String(i)}`, { color: i === 1 ? 'red' : 'green' }));
    });
    for (let i = 1; i <= 5; i += 1) expect(screen.getByText(`Toast ${String(i)}`)).toBeInTheDocument();
    expect(screen.queryByText('Toast 6')).not.toBeInTheDocument();
    const [firstClose] = screen.getAllByRole('button', { name: 'Close notification' });
    if (!firstClose) throw new Error('no close button');
    await user.click(firstClose);
    expect(screen.queryByText('Toast 1')).not.toBeInTheDocument();
    expect(screen.getByText('Toast 6')).toBeInTheDocument();
  });

  it('reads each arriving toast out once through the polite region, and no card is a region of its own', () => {
    renderWithKit(
      <>
        <LiveRegion />
        <ToastHost />
      </>,
    );
    const region = screen.getByRole('log', { name: 'Announcements' });
    expect(region).toHaveAttribute('aria-live', 'polite');
    act(() => {
      showToast(toast('Payment complete', { id: 'paid', color: 'green' }));
      showToast(toast('Payment complete', { id: 'paid', color: 'green' }));
      showToast(toast('Error', { color: 'red' }));
    });
    expect([...region.children].map((line) => line.textContent)).toEqual([
      'Payment complete. Payment complete body',
      'Error. Error body',
    ]);
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
    expect(screen.queryByRole('status')).not.toBeInTheDocument();
  });
});
