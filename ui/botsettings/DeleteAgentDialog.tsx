import { Button, Modal, TextInput } from '@mantine/core';
import type { useDeleteAgent } from './useBotSettings';
import { deleteConfirmed } from './settingsRules';

/** "Delete {name}?": the bot goes only once its name is typed exactly. */
export function DeleteAgentDialog({
  name,
  dialog,
}: {
  name: string | undefined;
  dialog: ReturnType<typeof useDeleteAgent>;
}) {
  const shownName = name ?? 'agent';
  return (
    <Modal opened={dialog.opened} onClose={dialog.close} title={`Delete ${shownName}?`} centered>
      <form
        className="pv-bs-dialog"
        onSubmit={(event) => {
          event.preventDefault();
          if (deleteConfirmed(dialog.typed, name) && !dialog.deleting) void dialog.confirm();
        }}
      >
        <p>
          This cannot be undone. Type <strong>{shownName}</strong> to confirm.
        </p>
        <TextInput
          aria-label="Type the agent name to confirm"
          placeholder={name}
          value={dialog.typed}
          data-autofocus
          onChange={(event) => {
            dialog.setTyped(event.currentTarget.value);
          }}
        />
        {dialog.error !== null && (
          <p className="pv-bs-error" role="alert">
            {dialog.error}
          </p>
        )}
        <div className="pv-bs-dialog-actions">
          <Button variant="default" onClick={dialog.close}>
            Cancel
          </Button>
          <Button type="submit" color="red" disabled={!deleteConfirmed(dialog.typed, name)} loading={dialog.deleting}>
            Permanently delete
          </Button>
        </div>
      </form>
    </Modal>
  );
}
