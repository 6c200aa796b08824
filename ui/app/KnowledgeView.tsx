import { AudioTab } from '../knowledge/audio/AudioTab';
import KnowledgeLibraryView from '../knowledge/KnowledgeLibraryView';

/** The knowledge view with the tabs its parts build (a feature may not import its own parts). */
export default function KnowledgeView() {
  return <KnowledgeLibraryView audioTab={AudioTab} />;
}
