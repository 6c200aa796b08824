import { FailureLine, PrimaryButton, ViewOnlyTip } from '../knowledgeParts';
import type { KnowledgeGap } from './api';
import { useGapAnswerEditor } from './useGapAnswerEditor';

interface Props {
  id: string;
  chatbotId: string;
  gap: KnowledgeGap;
  canAdd: boolean;
  onClose: () => void;
}

export function GapAnswerEditor({ id, chatbotId, gap, canAdd, onClose }: Props) {
  const editor = useGapAnswerEditor(chatbotId, gap, onClose);
  return (
    <div id={id} className="pv-gap-editor">
      <textarea
        className="pv-kn-input"
        rows={3}
        aria-label="Answer"
        placeholder="The answer your agent should give…"
        value={editor.answer}
        onChange={(event) => {
          editor.setAnswer(event.currentTarget.value);
        }}
      />
      {editor.category !== '' && <p className="pv-muted pv-gap-category">Category: {editor.category}</p>}
      <div className="pv-row">
        <ViewOnlyTip blocked={!canAdd}>
          <button
            type="button"
            className="pv-button"
            disabled={!canAdd || editor.suggesting}
            aria-busy={editor.suggesting}
            onClick={editor.suggest}
          >
            ✨ Suggest with AI
          </button>
        </ViewOnlyTip>
        <ViewOnlyTip blocked={!canAdd}>
          <PrimaryButton disabled={!canAdd || !editor.canSave} aria-busy={editor.saving} onClick={editor.save}>
            Save as Q&A and resolve
          </PrimaryButton>
        </ViewOnlyTip>
        <button type="button" className="pv-button" onClick={onClose}>
          Cancel
        </button>
        <FailureLine text={editor.failure} />
      </div>
    </div>
  );
}
