import { useMutation, useQueryClient } from '@tanstack/react-query';
import { useEffect, useState } from 'react';
import { api } from '../core/api/ApiClient';
import { failureText } from '../core/api/failureText';
import { featureUsageKey } from '../core/featureUsage/api';
import { useSessionStore } from '../core/session/sessionStore';
import type { User } from '../core/session/user';
import {
  resendProfileCode,
  startEmailChange,
  startProfileChange,
  updateProfile,
  uploadProfilePhoto,
  type ProfileUpdate,
} from './api';
import { isSixDigits, type PendingChange, photoProblem, planSave, type ProfileForm, startForm } from './profileForm';

type CodeMode = 'email' | 'profile';

/** A chosen photo and the address that shows it until it is saved or dropped. */
function usePhotoPreview() {
  const [chosen, setChosen] = useState<{ photo: File; preview: string } | null>(null);
  // The address of a photo goes when another is chosen, when it is dropped, and with the view.
  useEffect(
    () => () => {
      if (chosen) URL.revokeObjectURL(chosen.preview);
    },
    [chosen],
  );
  const setPhoto = (photo: File | null) => {
    setChosen(photo ? { photo, preview: URL.createObjectURL(photo) } : null);
  };
  return { photo: chosen?.photo ?? null, preview: chosen?.preview ?? null, setPhoto };
}

/** The profile card and its code dialog: editing, the checks, the code-confirmed changes. */
export function useProfileEditor(user: User) {
  const queryClient = useQueryClient();
  const onLoggedIn = useSessionStore((s) => s.onLoggedIn);
  const [editing, setEditing] = useState(false);
  const [form, setForm] = useState<ProfileForm>(() => startForm(user));
  const [error, setError] = useState('');
  const { photo, preview, setPhoto } = usePhotoPreview();
  const [pending, setPending] = useState<PendingChange | null>(null);
  const [codeMode, setCodeMode] = useState<CodeMode | null>(null);
  const [code, setCode] = useState('');
  const [codeError, setCodeError] = useState('');

  const finish = async () => {
    setEditing(false);
    setCodeMode(null);
    setPending(null);
    setCode('');
    setPhoto(null);
    await onLoggedIn();
    await queryClient.invalidateQueries({ queryKey: featureUsageKey });
  };

  const save = useMutation({
    mutationFn: async () => {
      const plan = planSave(form, user);
      if (plan.kind === 'invalid') throw new Error(plan.problem);
      const photoId = photo ? await uploadProfilePhoto(api, photo) : undefined;
      const change: PendingChange = { ...plan.change, ...(photoId === undefined ? {} : { photoId }) };
      if (plan.kind === 'email') {
        await startEmailChange(api, plan.email);
        setPending(change);
        setCode('');
        setCodeError('');
        setCodeMode('email');
        return;
      }
      if (plan.kind === 'profile') {
        await startProfileChange(api);
        setPending(change);
        setCode('');
        setCodeError('');
        setCodeMode('profile');
        return;
      }
      await updateProfile(api, change);
      await finish();
    },
    onError: (failure) => {
      setError(failureText(failure, 'Could not save your profile'));
    },
  });

  const verify = useMutation({
    mutationFn: async () => {
      if (!pending) return;
      if (!isSixDigits(code)) throw new Error('Enter the 6-digit code.');
      const update: ProfileUpdate = { ...pending, otp: code };
      await updateProfile(api, update);
      await finish();
    },
    onError: (failure) => {
      setCodeError(failureText(failure, 'Verification failed'));
    },
  });

  const resend = useMutation({
    mutationFn: async () => {
      if (codeMode === 'email' && pending?.email !== undefined) await startEmailChange(api, pending.email);
      else await resendProfileCode(api);
    },
    onError: (failure) => {
      setCodeError(failureText(failure, 'Could not resend the code'));
    },
  });

  return {
    editing,
    form,
    error,
    preview,
    update: (field: keyof ProfileForm, value: string) => {
      setForm((current) => ({ ...current, [field]: value }));
    },
    startEditing: () => {
      setForm(startForm(user));
      setPhoto(null);
      setError('');
      setEditing(true);
    },
    cancel: () => {
      setEditing(false);
      setPhoto(null);
      setError('');
    },
    choosePhoto: (file: File) => {
      const problem = photoProblem(file);
      if (problem !== undefined) {
        setError(problem);
        return;
      }
      setError('');
      setPhoto(file);
    },
    saving: save.isPending,
    save: () => {
      if (save.isPending) return;
      setError('');
      save.mutate();
    },
    code: {
      mode: codeMode,
      email: pending?.email ?? '',
      value: code,
      setValue: setCode,
      error: codeError,
      verifying: verify.isPending,
      resending: resend.isPending,
      verify: () => {
        if (verify.isPending) return;
        setCodeError('');
        verify.mutate();
      },
      resend: () => {
        if (resend.isPending) return;
        setCodeError('');
        resend.mutate();
      },
      // The pending change stays until the next save or "Edit".
      close: () => {
        setCodeMode(null);
        setCodeError('');
      },
    },
  };
}

export type ProfileEditor = ReturnType<typeof useProfileEditor>;
