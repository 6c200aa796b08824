import { DriveImportControl } from '../knowledge/drive/DriveImportControl';
import KnowledgeLibraryView from '../knowledge/KnowledgeLibraryView';
import { type KnowledgeSlots, KnowledgeSlotsContext } from '../knowledge/knowledgeSlots';

const SLOTS: KnowledgeSlots = { DriveControl: DriveImportControl };

/** The knowledge library with its parts put in place. */
export default function KnowledgeView() {
  return (
    <KnowledgeSlotsContext.Provider value={SLOTS}>
      <KnowledgeLibraryView />
    </KnowledgeSlotsContext.Provider>
  );
}
