import type { AppearanceEditor } from './useAppearanceEditor';
import { MAX_SUGGESTIONS_ADDED } from './previewRules';
import { ToggleCard } from './ToggleCard';

export function BasicsSection({ editor }: { editor: AppearanceEditor }) {
  const { form, update } = editor;
  if (!form) return null;
  const setSuggestion = (index: number, text: string) => {
    update({ suggestions: form.suggestions.map((old, i) => (i === index ? text : old)) });
  };
  return (
    <>
      <ToggleCard
        title="Chat title"
        description="Show your agent's name at the top of the chat window. Also renames the agent."
        checked={form.titleChecked}
        onChange={(titleChecked) => {
          update({ titleChecked });
        }}
      >
        <input
          className="pv-ap-input"
          aria-label="Chat title"
          placeholder="Ask AI"
          value={form.title}
          onChange={(event) => {
            update({ title: event.currentTarget.value });
          }}
        />
      </ToggleCard>
      <ToggleCard
        title="Welcome message"
        description="A friendly first message when someone opens chat."
        checked={form.welcomeMessageChecked}
        onChange={(welcomeMessageChecked) => {
          update({ welcomeMessageChecked });
        }}
      >
        <textarea
          className="pv-ap-input"
          rows={3}
          aria-label="Welcome message"
          value={form.welcomeMessage}
          onChange={(event) => {
            update({ welcomeMessage: event.currentTarget.value });
          }}
        />
      </ToggleCard>
      <ToggleCard
        title="Input hint"
        description="Placeholder text to guide visitors on what to ask."
        checked={form.placeHolderChecked}
        onChange={(placeHolderChecked) => {
          update({ placeHolderChecked });
        }}
      >
        <input
          className="pv-ap-input"
          aria-label="Input hint"
          value={form.placeholderText}
          onChange={(event) => {
            update({ placeholderText: event.currentTarget.value });
          }}
        />
      </ToggleCard>
      <ToggleCard
        title="Suggested questions"
        description="Starter chips shown on the welcome screen (1–4)."
        checked={form.suggestionsChecked}
        onChange={(suggestionsChecked) => {
          update({ suggestionsChecked });
        }}
      >
        <div className="pv-ap-stack">
          {form.suggestions.map((text, i) => {
            const n = String(i + 1);
            return (
              <div className="pv-ap-row" key={i}>
                <input
                  className="pv-ap-input"
                  aria-label={`Suggestion ${n}`}
                  value={text}
                  onChange={(event) => {
                    setSuggestion(i, event.currentTarget.value);
                  }}
                />
                <button
                  type="button"
                  className="pv-ap-button"
                  aria-label={`Remove suggestion ${n}`}
                  onClick={() => {
                    update({ suggestions: form.suggestions.filter((_, at) => at !== i) });
                  }}
                >
                  ✕
                </button>
              </div>
            );
          })}
          <button
            type="button"
            className="pv-ap-button pv-ap-start"
            disabled={form.suggestions.length >= MAX_SUGGESTIONS_ADDED}
            onClick={() => {
              update({ suggestions: [...form.suggestions, ''] });
            }}
          >
            ＋ Add suggestion
          </button>
        </div>
      </ToggleCard>
    </>
  );
}
