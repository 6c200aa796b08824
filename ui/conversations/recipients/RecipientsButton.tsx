import { useState } from 'react';
import type { RecipientType } from './api';
import { RecipientsDialog } from './RecipientsDialog';

/** The recipients button and the dialog it opens, for the record views of one bot. */
export function RecipientsButton({
  chatbotId,
  type,
  description,
  label = '👥 Notification recipients',
}: {
  chatbotId: string | undefined;
  type: RecipientType;
  description: string;
  label?: string;
}) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <button
        type="button"
        className="pv-button"
        disabled={chatbotId === undefined}
        onClick={() => {
          setOpen(true);
        }}
      >
        {label}
      </button>
      {chatbotId !== undefined && (
        <RecipientsDialog
          opened={open}
          onClose={() => {
            setOpen(false);
          }}
          type={type}
          chatbotId={chatbotId}
          description={description}
        />
      )}
    </>
  );
}
