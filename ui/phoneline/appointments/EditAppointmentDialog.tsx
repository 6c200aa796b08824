import { Button, Group, Modal, NativeSelect, Textarea, TextInput } from '@mantine/core';
import { APPOINTMENT_STATUSES, type AppointmentField } from './editPayload';
import type { AppointmentEditor } from './useAppointmentEditor';

/** The edit dialog of one appointment; only what the user changes is sent. */
export function EditAppointmentDialog({ editor }: { editor: AppointmentEditor }) {
  const { form, failure } = editor;
  const input = (field: AppointmentField) => ({
    value: form?.[field] ?? '',
    onChange: (event: React.ChangeEvent<HTMLInputElement | HTMLTextAreaElement | HTMLSelectElement>) => {
      editor.update(field, event.currentTarget.value);
    },
  });
  const current = form?.status ?? '';
  // A status the program does not know is shown as it is, but cannot be chosen again.
  const statusOptions = [
    ...(current !== '' && !(APPOINTMENT_STATUSES as readonly string[]).includes(current)
      ? [{ value: current, label: current, disabled: true }]
      : []),
    ...APPOINTMENT_STATUSES.map((status) => ({ value: status, label: status })),
  ];
  return (
    <Modal
      opened={editor.editing !== null}
      onClose={editor.close}
      title="Edit appointment"
      size="lg"
      classNames={{ content: 'pv-dialog', header: 'pv-dialog' }}
    >
      <form
        className="pv-pl-appt-form"
        noValidate
        onSubmit={(event) => {
          event.preventDefault();
          editor.save();
        }}
      >
        <TextInput label="Customer name" {...input('customerName')} />
        <TextInput label="Phone" type="tel" {...input('customerPhone')} />
        <TextInput
          label="Address"
          description="Clear it for the 'tech will call to confirm' case — empty saves as no address."
          {...input('customerAddress')}
        />
        <div className="pv-pl-appt-pair">
          <TextInput label="Scheduled" type="datetime-local" {...input('scheduledAt')} />
          <TextInput label="Duration (min)" type="number" min={5} step={5} {...input('durationMinutes')} />
        </div>
        <div className="pv-pl-appt-pair">
          <TextInput label="Service type" {...input('serviceType')} />
          <NativeSelect label="Status" data={statusOptions} {...input('status')} />
        </div>
        <Textarea label="Notes" autosize minRows={2} {...input('notes')} />
        {failure !== null && (
          <p className="pv-pl-appt-failure" role="alert">
            {failure}
          </p>
        )}
        <Group justify="flex-end">
          <Button variant="default" onClick={editor.close}>
            Cancel
          </Button>
          <Button type="submit" disabled={!editor.canSave} loading={editor.saving}>
            Save changes
          </Button>
        </Group>
      </form>
    </Modal>
  );
}
