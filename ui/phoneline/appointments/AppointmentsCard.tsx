import '../../core/records/records.css';
import './appointments.css';
import { Loader } from '@mantine/core';
import { useRef } from 'react';
import { tabAfterKey } from '../../core/records/tabKeys';
import type { PhoneLineRecordsProps } from '../phoneLineSlots';
import type { AppointmentView } from './api';
import { AppointmentRow } from './AppointmentRow';
import { APPOINTMENT_VIEWS, emptyAppointmentsText } from './appointmentFormat';
import { EditAppointmentDialog } from './EditAppointmentDialog';
import { useAppointmentEditor } from './useAppointmentEditor';
import { useAppointmentsCard } from './useAppointmentsCard';
import type { AppointmentPaging } from './paging';

function ViewTabs({ view, onView }: { view: AppointmentView; onView: (view: AppointmentView) => void }) {
  const tabs = useRef(new Map<AppointmentView, HTMLButtonElement>());
  return (
    <div className="pv-tabs pv-pl-appt-tabs" role="tablist" aria-label="Appointments to show">
      {APPOINTMENT_VIEWS.map((info) => (
        <button
          key={info.id}
          ref={(node) => {
            if (node === null) tabs.current.delete(info.id);
            else tabs.current.set(info.id, node);
          }}
          type="button"
          role="tab"
          id={`pv-pl-appt-tab-${info.id}`}
          aria-controls="pv-pl-appt-panel"
          aria-selected={view === info.id}
          tabIndex={view === info.id ? 0 : -1}
          className="pv-tab"
          onClick={() => {
            onView(info.id);
          }}
          onKeyDown={(event) => {
            const next = tabAfterKey(APPOINTMENT_VIEWS, view, event.key);
            if (next === null) return;
            event.preventDefault();
            onView(next);
            tabs.current.get(next)?.focus();
          }}
        >
          {info.label}
        </button>
      ))}
    </div>
  );
}

function Pager({ paging, onPage }: { paging: AppointmentPaging; onPage: (step: number) => void }) {
  if (!paging.shown) return null;
  return (
    <nav className="pv-row pv-pl-appt-pager" aria-label="Appointment pages">
      <button
        type="button"
        className="pv-button"
        disabled={!paging.canGoNewer}
        onClick={() => {
          onPage(-1);
        }}
      >
        ← Newer
      </button>
      <span className="pv-muted" aria-live="polite">
        {paging.text}
      </span>
      <button
        type="button"
        className="pv-button"
        disabled={!paging.canGoOlder}
        onClick={() => {
          onPage(1);
        }}
      >
        Older →
      </button>
    </nav>
  );
}

/** The visits the voice agent booked, by view and page, with editing and the server's CSV. */
export function AppointmentsCard({ chatbotId }: PhoneLineRecordsProps) {
  const card = useAppointmentsCard(chatbotId);
  const editor = useAppointmentEditor(chatbotId, card.setFailure);
  return (
    <section className="pv-records-card pv-pl-appt" aria-labelledby="pv-pl-appt-title">
      <div className="pv-row">
        <h2 id="pv-pl-appt-title">Appointments</h2>
        <ViewTabs view={card.view} onView={card.setView} />
        <span className="pv-spacer" />
        <button
          type="button"
          className="pv-button"
          disabled={card.appointments.length === 0 || card.exporting}
          aria-busy={card.exporting}
          onClick={() => void card.exportCsv()}
        >
          {card.exporting && <Loader size={12} className="pv-pl-appt-spinner" aria-hidden="true" />}
          Export CSV
        </button>
      </div>
      {card.failure !== null && (
        <p className="pv-pl-appt-failure" role="alert">
          {card.failure}
        </p>
      )}
      <div role="tabpanel" id="pv-pl-appt-panel" aria-labelledby={`pv-pl-appt-tab-${card.view}`}>
        {card.answer?.enabled === false && (
          <p className="pv-pl-appt-off">
            Appointment booking is off for this bot — enable it in the voice-line settings (address mode) to let callers
            book.
          </p>
        )}
        {card.loading ? (
          <p className="pv-muted" role="status">
            Loading…
          </p>
        ) : card.loadFailure !== null ? (
          <p className="pv-pl-appt-failure" role="alert">
            {card.loadFailure}
          </p>
        ) : card.appointments.length === 0 ? (
          <p className="pv-muted">{emptyAppointmentsText(card.view)}</p>
        ) : (
          <ul className="pv-pl-appt-list">
            {card.appointments.map((appointment) => (
              <AppointmentRow
                key={appointment.id}
                appointment={appointment}
                onEdit={() => {
                  editor.open(appointment);
                }}
              />
            ))}
          </ul>
        )}
      </div>
      <Pager
        paging={card.paging}
        onPage={(step) => {
          card.setPage((page) => page + step);
        }}
      />
      <EditAppointmentDialog editor={editor} />
    </section>
  );
}
