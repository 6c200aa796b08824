import { useMutation } from '@tanstack/react-query';
import { useState } from 'react';
import { api } from '../core/api/ApiClient';
import { failureText } from '../core/api/failureText';
import { useSessionStore } from '../core/session/sessionStore';
import { confirmAccountDeletion, sendDeletionCode } from './api';
import { isSixDigits } from './profileForm';

type Step = 'reason' | 'code';

/** The "Delete account" dialog: a reason, then the e-mailed code, then sign-out. */
export function useAccountDeletion() {
  const signOut = useSessionStore((s) => s.signOut);
  const [open, setOpen] = useState(false);
  const [step, setStep] = useState<Step>('reason');
  const [reason, setReason] = useState('');
  const [code, setCode] = useState('');
  const [error, setError] = useState('');

  const request = useMutation({
    mutationFn: () => sendDeletionCode(api),
    onSuccess: () => {
      setStep('code');
    },
    onError: (failure) => {
      setError(failureText(failure, 'Could not send the code'));
    },
  });

  const confirm = useMutation({
    mutationFn: async () => {
      if (!isSixDigits(code)) throw new Error('Enter the 6-digit code.');
      await confirmAccountDeletion(api, code, reason.trim());
      await signOut();
    },
    onError: (failure) => {
      setError(failureText(failure, 'Verification failed'));
    },
  });

  return {
    open,
    step,
    reason,
    setReason,
    code,
    setCode,
    error,
    sending: request.isPending,
    confirming: confirm.isPending,
    start: () => {
      setStep('reason');
      setReason('');
      setCode('');
      setError('');
      setOpen(true);
    },
    close: () => {
      setOpen(false);
    },
    sendCode: () => {
      if (request.isPending || reason.trim() === '') return;
      setError('');
      request.mutate();
    },
    confirm: () => {
      if (confirm.isPending) return;
      setError('');
      confirm.mutate();
    },
  };
}

export type AccountDeletion = ReturnType<typeof useAccountDeletion>;
