import { usePermissions } from '../core/permissions/usePermissions';
import { FailureLine, PrimaryButton, ShortListState } from './knowledgeParts';
import type { KnowledgeDrafts } from './useKnowledgeDrafts';
import { useQnaPairs } from './useShortLists';

export function QnaTab({ chatbotId, drafts }: { chatbotId: string; drafts: KnowledgeDrafts }) {
  const canAdd = usePermissions().can('qna', 'add');
  const pairs = useQnaPairs(chatbotId, () => {
    drafts.setQuestion('');
    drafts.setAnswer('');
  });
  const question = drafts.question.trim();
  const answer = drafts.answer.trim();
  const items = pairs.list.data ?? [];

  return (
    <>
      <div className="pv-records-card">
        <input
          className="pv-kn-input"
          aria-label="Question"
          placeholder="Question — e.g. What are your support hours?"
          value={drafts.question}
          onChange={(event) => {
            drafts.setQuestion(event.currentTarget.value);
          }}
        />
        <textarea
          className="pv-kn-input"
          rows={3}
          aria-label="Answer"
          placeholder="The exact answer the agent should give…"
          value={drafts.answer}
          onChange={(event) => {
            drafts.setAnswer(event.currentTarget.value);
          }}
        />
        <div className="pv-row">
          <PrimaryButton
            disabled={question === '' || answer === '' || !canAdd || pairs.saving}
            onClick={() => {
              pairs.add({ question, answer });
            }}
          >
            Add Q&A pair
          </PrimaryButton>
        </div>
        <FailureLine text={pairs.failure} />
      </div>
      <ShortListState
        loading={pairs.list.isPending}
        empty={pairs.list.isSuccess && items.length === 0}
        emptyText="No Q&A pairs yet — teach exact answers to key questions."
      />
      {items.length > 0 && (
        <ul className="pv-kn-list" aria-label="Q&A pairs">
          {items.map((pair) => (
            <li key={pair.id} className="pv-kn-pair">
              <p>
                <strong>{pair.question}</strong>
              </p>
              <p className="pv-muted">{pair.answer}</p>
            </li>
          ))}
        </ul>
      )}
    </>
  );
}
