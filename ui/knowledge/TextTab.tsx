import { formatThousands } from '../core/format/numbers';
import { usePermissions } from '../core/permissions/usePermissions';
import { FailureLine, PrimaryButton, ShortListState } from './knowledgeParts';
import type { KnowledgeDrafts } from './useKnowledgeDrafts';
import { useTextTrainings } from './useShortLists';

export function TextTab({ chatbotId, drafts }: { chatbotId: string; drafts: KnowledgeDrafts }) {
  const canAdd = usePermissions().can('knowledgeBase', 'add');
  const texts = useTextTrainings(chatbotId, () => {
    drafts.setText('');
  });
  const content = drafts.text.trim();
  const items = texts.list.data ?? [];

  return (
    <>
      <div className="pv-records-card">
        <textarea
          className="pv-kn-input"
          rows={4}
          aria-label="Training text"
          placeholder="Paste policies, FAQs, or any text your agent should know…"
          value={drafts.text}
          onChange={(event) => {
            drafts.setText(event.currentTarget.value);
          }}
        />
        <div className="pv-row">
          <PrimaryButton
            disabled={content === '' || !canAdd || texts.saving}
            onClick={() => {
              texts.add(content);
            }}
          >
            Add text
          </PrimaryButton>
          {drafts.text !== '' && (
            <span className="pv-muted">{`${formatThousands(drafts.text.length)} characters`}</span>
          )}
        </div>
        <FailureLine text={texts.failure} />
      </div>
      <ShortListState
        loading={texts.list.isPending}
        empty={texts.list.isSuccess && items.length === 0}
        emptyText="No text snippets yet."
      />
      {items.length > 0 && (
        <ul className="pv-kn-list" aria-label="Text snippets">
          {items.map((item) => (
            <li key={item.id}>
              <span className="pv-kn-line" title={item.content}>
                {item.content}
              </span>
              <span className="pv-muted">{`${formatThousands(item.content.length)} chars`}</span>
            </li>
          ))}
        </ul>
      )}
    </>
  );
}
