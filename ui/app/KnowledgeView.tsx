import { AudioTab } from '../knowledge/audio/AudioTab';
import { DriveImportControl } from '../knowledge/drive/DriveImportControl';
import KnowledgeLibraryView from '../knowledge/KnowledgeLibraryView';
import { type KnowledgeSlots, KnowledgeSlotsContext } from '../knowledge/knowledgeSlots';

const SLOTS: KnowledgeSlots = { DriveControl: DriveImportControl, AudioTab };

/** The knowledge library with the pieces its parts build put in place (a feature may not import its own parts). */
export default function KnowledgeView() {
  return (
    <KnowledgeSlotsContext.Provider value={SLOTS}>
      <KnowledgeLibraryView />
    </KnowledgeSlotsContext.Provider>
  );
}
