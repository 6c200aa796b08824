import { useQuery } from '@tanstack/react-query';
import { type RecipientType, recipientsQuery } from './api';

/** The stored recipients of one bot and type, loaded only while the dialog is open. */
export function useRecipients(type: RecipientType, chatbotId: string, opened: boolean) {
  return useQuery({ ...recipientsQuery(type, chatbotId), enabled: opened });
}
