import { type ComponentType, createContext } from 'react';

export interface DriveControlProps {
  chatbotId: string;
  canAdd: boolean;
  /** Runs after files were imported: the documents tab refreshes its list and figures. */
  onImported: () => void;
}

/**
 * Pieces of the library that live in parts of this folder (knowledge/drive/, audio/). The
 * folder's own files may not import its parts, so app/ hands them in; a slot left
 * empty shows nothing.
 */
export interface KnowledgeSlots {
  DriveControl?: ComponentType<DriveControlProps>;
  AudioTab?: ComponentType<{ chatbotId: string }>;
}

export const KnowledgeSlotsContext = createContext<KnowledgeSlots>({});
