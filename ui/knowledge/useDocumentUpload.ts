import { useQueryClient } from '@tanstack/react-query';
import { useState } from 'react';
import { api } from '../core/api/ApiClient';
import { knowledgeKeys, uploadKnowledgeDocument } from './api';
import { type UploadProgress, uploadFailureText, uploadInOrder } from './uploadQueue';

/**
 * Uploads files for one bot, one after another, and refreshes the list and the
 * statistics once anything went through. `onFailure` gets the red line; a full
 * success clears it.
 */
export function useDocumentUpload(chatbotId: string | undefined, onFailure: (text: string | null) => void) {
  const queryClient = useQueryClient();
  const [progress, setProgress] = useState<UploadProgress | null>(null);

  const upload = async (files: readonly File[]) => {
    if (chatbotId === undefined || files.length === 0 || progress !== null) return;
    try {
      const outcome = await uploadInOrder(files, (file) => uploadKnowledgeDocument(api, chatbotId, file), setProgress);
      onFailure(outcome.failure === null ? null : uploadFailureText(outcome.failure));
      if (outcome.sent > 0) {
        await Promise.all([
          queryClient.invalidateQueries({ queryKey: knowledgeKeys.documentsOfChatbot(chatbotId) }),
          queryClient.invalidateQueries({ queryKey: knowledgeKeys.analytics(chatbotId) }),
        ]);
      }
    } finally {
      setProgress(null);
    }
  };

  return { upload, progress, uploading: progress !== null };
}
