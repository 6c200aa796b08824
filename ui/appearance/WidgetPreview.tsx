import { contrastTextColor } from '../core/appearance/widgetLook';
import { LEAD_FIELD_LABELS } from './appearanceTables';
import type { AppearanceEditor } from './useAppearanceEditor';
import { displayTitle, previewFooter, previewInitials } from './previewRules';

/** The widget as visitors would see it with the unsaved edits. */
export function WidgetPreview({ editor }: { editor: AppearanceEditor }) {
  const { form, tab } = editor;
  if (!form) return null;
  const title = displayTitle(form, editor.chatbot?.name);
  const headerInk = contrastTextColor(form.headerBg);
  const windowInk = contrastTextColor(form.windowBg);
  const botBubble = { background: form.botBubble, color: contrastTextColor(form.botBubble) };
  const chips = form.suggestions.filter((text) => text.trim() !== '').slice(0, 4);
  const visibleLead = LEAD_FIELD_LABELS.filter(([key]) => form.leadFields[key].visible);
  const footer = previewFooter(form);
  const hint =
    form.placeHolderChecked && form.placeholderText.trim() !== '' ? form.placeholderText : 'How can I help you today?';

  return (
    <div className="pv-ap-preview">
      <div className="pv-ap-preview-label">LIVE PREVIEW</div>
      <div className="pv-ap-widget">
        <div className="pv-ap-widget-head" style={{ background: form.headerBg, color: headerInk }}>
          <span className="pv-ap-avatar">
            {editor.shownLogo ? <img src={editor.shownLogo} alt="" /> : previewInitials(title)}
          </span>
          <span className="pv-ap-widget-title">
            <strong>{title}</strong>
            <span>● Online</span>
          </span>
        </div>
        <div className="pv-ap-tabs" role="tablist" aria-label="Preview">
          {(
            [
              ['welcome', '⌂ Welcome View'],
              ['chat', '💬 Chat View'],
            ] as const
          ).map(([id, label]) => (
            <button
              key={id}
              type="button"
              role="tab"
              aria-selected={tab === id}
              className="pv-ap-tab"
              onClick={() => {
                editor.setTab(id);
              }}
            >
              {label}
            </button>
          ))}
        </div>
        <div className="pv-ap-widget-body" style={{ background: form.windowBg, color: windowInk }} role="tabpanel">
          {tab === 'welcome' ? (
            <>
              {form.welcomeMessageChecked && form.welcomeMessage.trim() !== '' && (
                <div className="pv-ap-bubble pv-ap-bot" style={botBubble}>
                  {form.welcomeMessage}
                </div>
              )}
              {form.suggestionsChecked && chips.length > 0 && (
                <div className="pv-ap-chips">
                  {chips.map((text, i) => (
                    <span key={i} className="pv-ap-chip" style={{ borderColor: form.headerBg }}>
                      {text}
                    </span>
                  ))}
                </div>
              )}
            </>
          ) : (
            <>
              <div
                className="pv-ap-bubble pv-ap-user"
                style={{ background: form.userBubble, color: contrastTextColor(form.userBubble) }}
              >
                What are your support hours?
              </div>
              <div className="pv-ap-bubble pv-ap-bot" style={botBubble}>
                {`We're available 24/7 — ask me anything${form.showCitations ? ' ¹' : ''}.`}
              </div>
              {form.leadFormChecked && visibleLead.length > 0 && (
                <div className="pv-ap-leadform">
                  <strong>{form.leadTitle.trim() !== '' ? form.leadTitle : 'Stay in touch'}</strong>
                  {visibleLead.map(([key, label]) => {
                    const field = form.leadFields[key];
                    return (
                      <span key={key} className="pv-ap-leadbox">
                        {(field.placeholder.trim() !== '' ? field.placeholder : label) + (field.required ? ' *' : '')}
                      </span>
                    );
                  })}
                  <span
                    className="pv-ap-submit"
                    style={{ background: form.leadSubmitColor, color: contrastTextColor(form.leadSubmitColor) }}
                  >
                    Submit
                  </span>
                </div>
              )}
            </>
          )}
        </div>
        <div className="pv-ap-composer">
          <span className="pv-ap-hint">{hint}</span>
          {form.enableDocumentUpload && <span aria-hidden="true">📎</span>}
          {form.voiceInputEnabled && <span aria-hidden="true">🎤</span>}
          {form.allowEndUserModelSelection && <span className="pv-ap-model">Model ▾</span>}
          <span className="pv-ap-send" style={{ background: form.sendBtn, color: contrastTextColor(form.sendBtn) }}>
            ↑
          </span>
        </div>
        {footer !== null && <div className="pv-ap-footer">{footer}</div>}
      </div>
      <div className={`pv-ap-launcher-row pv-ap-${form.side}`}>
        <span className="pv-ap-launcher" style={{ background: form.headerBg, color: headerInk }}>
          💬 Chat
        </span>
      </div>
      <p className="pv-ap-muted">The preview reflects unsaved edits — the embedded widget updates after you save.</p>
    </div>
  );
}
