import { useMutation } from '@tanstack/react-query';
import { useState } from 'react';
import { failureText } from '../core/api/failureText';
import { useSessionStore } from '../core/session/sessionStore';
import { sendSupportMessage } from './api';
import {
  initialSupportForm,
  type SupportForm,
  type SupportMessage,
  supportMessage,
  supportProblems,
} from './supportForm';

/** The contact form: its fields, the checks before sending, and the outcome. */
export function useSupportForm() {
  const user = useSessionStore((s) => s.user);
  const [form, setForm] = useState<SupportForm>(() => initialSupportForm(user));
  const [problems, setProblems] = useState<string[]>([]);
  const [sent, setSent] = useState(false);
  const send = useMutation({ mutationFn: (message: SupportMessage) => sendSupportMessage(message) });

  const submit = () => {
    if (send.isPending) return;
    setSent(false);
    const found = supportProblems(form);
    setProblems(found);
    if (found.length > 0) return;
    send.mutate(supportMessage(form), {
      onSuccess: () => {
        setSent(true);
        // The other fields stay for the next message; the one that was sent goes.
        setForm((current) => ({ ...current, message: '' }));
        setProblems([]);
      },
      onError: (failure) => {
        setProblems([failureText(failure, 'Unable to submit the form right now. Please try again.')]);
      },
    });
  };

  return {
    form,
    update: (field: keyof SupportForm, value: string) => {
      setForm((current) => ({ ...current, [field]: value }));
    },
    problems,
    sent,
    sending: send.isPending,
    submit,
  };
}
