import { useMutation, useQueryClient } from '@tanstack/react-query';
import { useState } from 'react';
import { api } from '../../core/api/ApiClient';
import { failureText } from '../../core/api/failureText';
import { type Appointment, type AppointmentChanges, appointmentKeys, updateAppointment } from './api';
import { type AppointmentField, type AppointmentForm, formOf, hasChanges, withEdit } from './editPayload';

/** The edit dialog: what it shows, what changed, and the save. Failures go to `onFailure`. */
export function useAppointmentEditor(chatbotId: string, onFailure: (text: string | null) => void) {
  const queryClient = useQueryClient();
  const [editing, setEditing] = useState<Appointment | null>(null);
  const [form, setForm] = useState<AppointmentForm | null>(null);
  const [changes, setChanges] = useState<AppointmentChanges>({});
  // Shown inside the open dialog as well: the card's line is behind it.
  const [failure, setFailure] = useState<string | null>(null);

  const open = (appointment: Appointment) => {
    setEditing(appointment);
    setForm(formOf(appointment));
    setChanges({});
    setFailure(null);
  };
  const close = () => {
    setEditing(null);
    setForm(null);
    setChanges({});
  };

  const save = useMutation({
    mutationFn: (sent: { id: string; changes: AppointmentChanges }) => updateAppointment(api, sent.id, sent.changes),
    onSuccess: async () => {
      close();
      onFailure(null);
      await queryClient.invalidateQueries({ queryKey: appointmentKeys.ofChatbot(chatbotId) });
    },
    // The dialog stays open with everything typed, so nothing is lost on a refusal.
    onError: (error) => {
      const text = failureText(error, 'Could not save the appointment');
      setFailure(text);
      onFailure(text);
    },
  });

  return {
    editing,
    form,
    failure,
    canSave: hasChanges(changes) && !save.isPending,
    saving: save.isPending,
    open,
    close,
    update: (field: AppointmentField, text: string) => {
      setForm((current) => (current === null ? current : { ...current, [field]: text }));
      setChanges((current) => withEdit(current, field, text));
    },
    save: () => {
      if (editing !== null && hasChanges(changes)) save.mutate({ id: editing.id, changes });
    },
  };
}

export type AppointmentEditor = ReturnType<typeof useAppointmentEditor>;
