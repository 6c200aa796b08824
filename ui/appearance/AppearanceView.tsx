import { Tooltip } from '@mantine/core';
import { ViewOnlyBanner } from '../core/permissions/ViewOnlyBanner';
import './appearance.css';
import { SECTIONS, type SectionId } from './appearanceTables';
import { BasicsSection } from './BasicsSection';
import { BrandingSection } from './BrandingSection';
import { BrandSection } from './BrandSection';
import { LeadSection } from './LeadSection';
import { type AppearanceEditor, useAppearanceEditor } from './useAppearanceEditor';
import { VoiceSection } from './VoiceSection';
import { WidgetPreview } from './WidgetPreview';

const SECTION_BODIES: Record<SectionId, (props: { editor: AppearanceEditor }) => React.JSX.Element | null> = {
  basics: BasicsSection,
  brand: BrandSection,
  lead: LeadSection,
  voice: VoiceSection,
  branding: BrandingSection,
};

function Badge({ editor }: { editor: AppearanceEditor }) {
  if (editor.unsaved) return <span className="pv-ap-badge pv-ap-unsaved">UNSAVED CHANGES</span>;
  if (editor.savedBadge) return <span className="pv-ap-badge pv-ap-saved">SAVED</span>;
  return null;
}

/** The "appearance" view: the widget's look for the current bot, with a live preview. */
export default function AppearanceView() {
  const editor = useAppearanceEditor();
  const { form, mayEdit, unsaved } = editor;
  const Body = SECTION_BODIES[editor.section];

  return (
    <div className="pv-ap">
      <header className="pv-ap-head">
        <div>
          <h1 className="pv-ap-title">Appearance</h1>
          <p className="pv-ap-muted">Customize the look and feel of your chat widget, with live preview.</p>
        </div>
        <div className="pv-ap-row">
          <span role="status">
            <Badge editor={editor} />
          </span>
          <button type="button" className="pv-ap-button" disabled={!unsaved || !mayEdit} onClick={editor.reset}>
            Reset
          </button>
          <Tooltip label="You have view-only access to Appearance" disabled={mayEdit}>
            <span>
              <button
                type="button"
                className="pv-ap-button pv-ap-primary"
                disabled={!unsaved || !mayEdit || editor.saving}
                onClick={editor.save}
              >
                {editor.saving ? 'Saving…' : 'Save changes'}
              </button>
            </span>
          </Tooltip>
        </div>
      </header>
      {editor.error !== null && (
        <p className="pv-ap-error" role="alert">
          {editor.error}
        </p>
      )}
      {!mayEdit && <ViewOnlyBanner phrase="change the widget appearance" />}
      {form ? (
        <div className="pv-ap-grid">
          <div className="pv-ap-settings">
            <nav className="pv-ap-sections" aria-label="Appearance sections">
              {SECTIONS.map((section, i) => (
                <button
                  key={section.id}
                  type="button"
                  className="pv-ap-section"
                  aria-current={editor.section === section.id ? 'true' : undefined}
                  onClick={() => {
                    editor.setSection(section.id);
                  }}
                >
                  <span className="pv-ap-section-number" aria-hidden="true">
                    {i + 1}
                  </span>
                  <span>
                    <strong>{section.title}</strong>
                    <span className="pv-ap-muted">{section.description}</span>
                  </span>
                </button>
              ))}
            </nav>
            <div className="pv-ap-body">
              <Body editor={editor} />
            </div>
          </div>
          <WidgetPreview editor={editor} />
        </div>
      ) : (
        <p className="pv-ap-muted">{editor.empty ? 'No agent selected.' : 'Loading…'}</p>
      )}
    </div>
  );
}
