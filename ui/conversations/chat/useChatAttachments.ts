import { useQuery, useQueryClient } from '@tanstack/react-query';
import { type DragEvent, useCallback, useEffect, useRef, useState } from 'react';
import { api } from '../../core/api/ApiClient';
import { errorText } from '../../core/desktop';
import { chatDocLimitsPrefix, fetchDocumentStatus, uploadChatDocument, uploadLimitsQuery } from './api';
import { acceptList, screenFiles } from './attachmentRules';
import { followDocument } from './documentFollower';

export interface ProcessingEntry {
  status: string;
  progress: number;
  fileName: string;
}

interface Options {
  chatbotId: string;
  /** The widget offers uploads; without them a dropped file is taken by nothing. */
  uploadsEnabled: boolean;
  conversationId: string | null;
  setError: (message: string | null) => void;
  /** Adds the local "📎 Uploaded: …" line to the panel. */
  onUploaded: (fileName: string) => void;
}

export function useChatAttachments({ chatbotId, uploadsEnabled, conversationId, setError, onUploaded }: Options) {
  const queryClient = useQueryClient();
  const limits = useQuery(uploadLimitsQuery(chatbotId, conversationId));
  const [pending, setPending] = useState<File[]>([]);
  const [uploading, setUploading] = useState<{ name: string; size: number }[]>([]);
  const [processing, setProcessing] = useState<Record<string, ProcessingEntry>>({});
  const [dragActive, setDragActive] = useState(false);
  const dragDepth = useRef(0);
  const stops = useRef(new Map<string, () => void>());

  useEffect(() => {
    const running = stops.current;
    return () => {
      for (const stop of running.values()) stop();
      running.clear();
    };
  }, []);

  // Finished cards belong to the conversation they were uploaded in; adjusted while rendering.
  const [cardsConversation, setCardsConversation] = useState(conversationId);
  if (cardsConversation !== conversationId) {
    setCardsConversation(conversationId);
    setProcessing((current) =>
      Object.fromEntries(Object.entries(current).filter(([, e]) => e.status !== 'completed' && e.status !== 'failed')),
    );
  }

  const addFiles = useCallback(
    (files: File[]) => {
      setError(null);
      const { accepted, error } = screenFiles(files, limits.data);
      if (error !== null) setError(error);
      if (accepted.length > 0) setPending((current) => [...current, ...accepted]);
    },
    [limits.data, setError],
  );

  const removePending = useCallback((index: number) => {
    setPending((current) => current.filter((_, i) => i !== index));
  }, []);

  const dropPending = useCallback(() => {
    setPending([]);
  }, []);

  const follow = useCallback(
    (documentId: string, fileName: string) => {
      stops.current.get(documentId)?.();
      const update = (entry: Partial<ProcessingEntry>) => {
        setProcessing((current) => {
          const previous = current[documentId] ?? { status: 'pending', progress: 0, fileName };
          return { ...current, [documentId]: { ...previous, ...entry } };
        });
      };
      update({ status: 'pending', progress: 0, fileName });
      const stop = followDocument({
        fetchStatus: () => fetchDocumentStatus(api, chatbotId, documentId),
        onUpdate: update,
        onDropped: () => {
          stops.current.delete(documentId);
          setProcessing((current) => Object.fromEntries(Object.entries(current).filter(([id]) => id !== documentId)));
        },
        onFailed: () => {
          setError(`"${fileName}" failed to process — answers may not use its contents.`);
        },
      });
      stops.current.set(documentId, stop);
    },
    [chatbotId, setError],
  );

  /** Uploads the pending files one by one; true when at least one made it. */
  const uploadPending = useCallback(
    async (targetConversation: string): Promise<boolean> => {
      const batch = pending;
      setPending([]);
      setUploading(batch.map((f) => ({ name: f.name, size: f.size })));
      let anyUploaded = false;
      for (const file of batch) {
        try {
          const document = await uploadChatDocument(api, chatbotId, targetConversation, file);
          anyUploaded = true;
          const shownName = document.fileName === '' ? file.name : document.fileName;
          onUploaded(document.fileName);
          follow(document.id, shownName);
        } catch (error) {
          setError(`Failed to upload ${file.name}: ${error instanceof Error ? error.message : errorText(error)}`);
        }
        setUploading((current) => {
          const index = current.findIndex((u) => u.name === file.name && u.size === file.size);
          return index === -1 ? current : current.filter((_, i) => i !== index);
        });
      }
      setUploading([]);
      void queryClient.invalidateQueries({ queryKey: chatDocLimitsPrefix(chatbotId) });
      return anyUploaded;
    },
    [pending, chatbotId, onUploaded, follow, setError, queryClient],
  );

  // Entering and leaving child elements is counted, so the frame stays until the pointer leaves the panel.
  // Without uploads a file dragged over the panel is still taken (the page would
  // otherwise try to open it), but shows no frame and is not added.
  const dragHandlers = {
    onDragEnter: (event: DragEvent) => {
      if (!uploadsEnabled || !event.dataTransfer.types.includes('Files')) return;
      event.preventDefault();
      dragDepth.current += 1;
      setDragActive(true);
    },
    onDragOver: (event: DragEvent) => {
      if (event.dataTransfer.types.includes('Files')) event.preventDefault();
    },
    onDragLeave: () => {
      dragDepth.current = Math.max(0, dragDepth.current - 1);
      if (dragDepth.current === 0) setDragActive(false);
    },
    onDrop: (event: DragEvent) => {
      event.preventDefault();
      dragDepth.current = 0;
      setDragActive(false);
      const files = Array.from(event.dataTransfer.files);
      if (uploadsEnabled && files.length > 0) addFiles(files);
    },
  };

  return {
    accept: acceptList(limits.data),
    pending,
    uploading,
    isUploading: uploading.length > 0,
    processing,
    dragActive,
    dragHandlers,
    addFiles,
    removePending,
    dropPending,
    uploadPending,
  };
}

export type ChatAttachments = ReturnType<typeof useChatAttachments>;
