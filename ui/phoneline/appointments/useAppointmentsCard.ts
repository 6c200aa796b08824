import { useQuery } from '@tanstack/react-query';
import { useState } from 'react';
import { api } from '../../core/api/ApiClient';
import { failureText } from '../../core/api/failureText';
import { exportTextFile } from '../../core/files/exportFile';
import { useKeyedState } from '../../core/records/useKeyedState';
import { appointmentsCsvName } from './appointmentFormat';
import { type Appointment, type AppointmentView, appointmentsQuery, fetchAppointmentsCsv } from './api';
import { appointmentPaging } from './paging';

const NO_APPOINTMENTS: Appointment[] = [];

/** The appointments card of one bot: the view, its page, the export and the card's error line. */
export function useAppointmentsCard(chatbotId: string) {
  const [view, setShownView] = useState<AppointmentView>('upcoming');
  // Another bot starts again at the first page, and so does every switch of view.
  const [page, setPage] = useKeyedState(chatbotId, 0);
  const setView = (next: AppointmentView) => {
    setShownView(next);
    setPage(0);
  };
  const [failure, setFailure] = useKeyedState<string | null>(chatbotId, null);
  const [exporting, setExporting] = useState(false);
  const list = useQuery(appointmentsQuery(chatbotId, view, page));
  const appointments = list.data?.appointments ?? NO_APPOINTMENTS;

  const exportCsv = async () => {
    setExporting(true);
    try {
      const csv = await fetchAppointmentsCsv(api, chatbotId, view);
      await exportTextFile(appointmentsCsvName(view, new Date()), csv);
      setFailure(null);
    } catch (error) {
      setFailure(failureText(error, 'Export failed'));
    } finally {
      setExporting(false);
    }
  };

  return {
    view,
    setView,
    page,
    setPage,
    appointments,
    answer: list.data,
    loading: list.isPending,
    loadFailure: list.isError ? failureText(list.error, 'Could not load the appointments.') : null,
    paging: appointmentPaging(page, list.data?.total ?? 0),
    failure,
    setFailure,
    exporting,
    exportCsv,
  };
}
