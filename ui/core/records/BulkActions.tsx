import { ConfirmDeleteDialog } from './ConfirmDeleteDialog';
import { SelectionBar } from './SelectionBar';

export interface BulkDelete {
  /** The question's title, "Delete leads". */
  title: string;
  /** The question is up (the view closes it once the deletion is done or failed). */
  open: boolean;
  setOpen: (open: boolean) => void;
  pending: boolean;
  onConfirm: () => void;
}

interface Props {
  count: number;
  /** "conversation" or "lead"; an "s" is added above one. */
  noun: string;
  onClear: () => void;
  exportLabel: string;
  onExport: () => void;
  /** Absent for a user who may not e-mail these records. */
  onEmail?: () => void;
  /** Absent for a user who may not delete them. */
  deletion?: BulkDelete;
}

/** What can be done with the checked rows: export, e-mail and delete (after a question). */
export function BulkActions({ count, noun, onClear, exportLabel, onExport, onEmail, deletion }: Props) {
  return (
    <>
      <SelectionBar count={count} noun={noun} onClear={onClear}>
        <button type="button" className="pv-button" onClick={onExport}>
          {exportLabel}
        </button>
        {onEmail && (
          <button type="button" className="pv-button" onClick={onEmail}>
            ✉ Send Email
          </button>
        )}
        {deletion && (
          <button
            type="button"
            className="pv-button"
            data-variant="danger"
            onClick={() => {
              deletion.setOpen(true);
            }}
          >
            🗑 Delete
          </button>
        )}
      </SelectionBar>
      {deletion && (
        <ConfirmDeleteDialog
          opened={deletion.open}
          title={deletion.title}
          count={count}
          noun={noun}
          pending={deletion.pending}
          onCancel={() => {
            deletion.setOpen(false);
          }}
          onConfirm={deletion.onConfirm}
        />
      )}
    </>
  );
}
