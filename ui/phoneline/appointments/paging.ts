import { APPOINTMENT_PAGE_SIZE } from './api';

export interface AppointmentPaging {
  /** Paging shows only when there is more than one page. */
  shown: boolean;
  /** "26–50 of 73". */
  text: string;
  canGoNewer: boolean;
  canGoOlder: boolean;
}

/** The pager of a zero-based page of a list of `total`. */
export function appointmentPaging(page: number, total: number, size = APPOINTMENT_PAGE_SIZE): AppointmentPaging {
  const first = page * size + 1;
  const last = Math.min((page + 1) * size, total);
  return {
    shown: total > size,
    text: `${first}–${last} of ${total}`,
    canGoNewer: page > 0,
    canGoOlder: (page + 1) * size < total,
  };
}
