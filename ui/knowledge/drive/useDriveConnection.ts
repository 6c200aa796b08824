import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query';
import { useState } from 'react';
import { api } from '../../core/api/ApiClient';
import { failureText } from '../../core/api/failureText';
import { openExternalUrl } from '../../core/links/openExternalUrl';
import { disconnectDrive, driveKeys, driveStatusQuery, getDriveAuthUrl } from './api';

const SIGN_IN_FAILED = 'Could not start Google sign-in';

/**
 * The Drive link of the signed-in user for one bot's import: its state, the
 * browser sign-in and the wait for it, the dialog's visibility and disconnecting.
 */
export function useDriveConnection(chatbotId: string, canAdd: boolean) {
  const queryClient = useQueryClient();
  const [waiting, setWaiting] = useState(false);
  const [dialogOpen, setDialogOpen] = useState(false);
  const [confirmOpen, setConfirmOpen] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const status = useQuery({ ...driveStatusQuery(waiting), enabled: canAdd });
  const connected = status.data?.connected === true;

  // The browser's sign-in ended while we waited for it: go straight on to the files.
  if (waiting && connected) {
    setWaiting(false);
    setDialogOpen(true);
  }

  const connect = useMutation({
    mutationFn: () => getDriveAuthUrl(api, chatbotId),
    onMutate: () => {
      setFailure(null);
    },
    onSuccess: (url) => {
      if (!openExternalUrl(url)) {
        setFailure(SIGN_IN_FAILED);
        return;
      }
      setWaiting(true);
    },
    onError: (error) => {
      setFailure(failureText(error, SIGN_IN_FAILED));
    },
  });

  const disconnect = useMutation({
    mutationFn: () => disconnectDrive(api),
    onMutate: () => {
      setFailure(null);
    },
    onSuccess: async () => {
      setConfirmOpen(false);
      await queryClient.invalidateQueries({ queryKey: driveKeys.status });
    },
    onError: (error) => {
      setConfirmOpen(false);
      setFailure(failureText(error, 'Disconnect failed'));
    },
  });

  return {
    loading: canAdd && status.isPending,
    connected,
    email: status.data?.email,
    waiting,
    cancelWaiting: () => {
      setWaiting(false);
    },
    connect: () => {
      connect.mutate();
    },
    connecting: connect.isPending,
    failure,
    dialogOpen,
    openDialog: () => {
      setDialogOpen(true);
    },
    closeDialog: () => {
      setDialogOpen(false);
    },
    confirmOpen,
    askDisconnect: () => {
      setConfirmOpen(true);
    },
    cancelDisconnect: () => {
      setConfirmOpen(false);
    },
    confirmDisconnect: () => {
      disconnect.mutate();
    },
    disconnecting: disconnect.isPending,
  };
}

export type DriveConnection = ReturnType<typeof useDriveConnection>;
