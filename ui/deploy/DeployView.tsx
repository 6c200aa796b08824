import '@mantine/core/styles/Switch.css';
import '@mantine/core/styles/InlineInput.css';
import { useRef } from 'react';
import type { FrameViewProps } from '../core/frame/viewRegistry';
import { ViewOnlyBanner } from '../core/permissions/ViewOnlyBanner';
import '../core/records/records.css';
import { SecuritySection } from './SecuritySection';
import { ShareSection } from './ShareSection';
import { EmbedSection, WidgetSection } from './SnippetSection';
import { type DeploySection, useDeployView } from './useDeployView';
import { useSecuritySwitches } from './useSecuritySwitches';
import './deploy.css';

const SECTIONS: { key: DeploySection; name: string; line: string; icon: string }[] = [
  { key: 'share', name: 'Share link', line: 'A hosted page anyone can open — plus a QR code.', icon: '⧉' },
  { key: 'widget', name: 'Website widget', line: 'Floating chat button for your website.', icon: '◱' },
  { key: 'embed', name: 'Embedded chat box', line: 'Inline iframe inside your page layout.', icon: '▣' },
  { key: 'security', name: 'Security', line: 'Login, rate limiting and domain allowlist.', icon: '⛨' },
];

export default function DeployView({ navigate }: FrameViewProps) {
  const view = useDeployView();
  const switches = useSecuritySwitches(view.chatbot, view.canEdit);
  const tiles = useRef(new Map<DeploySection, HTMLButtonElement>());

  const moveBy = (step: number) => {
    const index = SECTIONS.findIndex((section) => section.key === view.section);
    const next = SECTIONS[(index + step + SECTIONS.length) % SECTIONS.length]?.key ?? 'share';
    view.setSection(next);
    tiles.current.get(next)?.focus();
  };

  return (
    <div className="pv-records pv-dp">
      <header>
        <h1 className="pv-dp-title">Deploy</h1>
        <p className="pv-muted">Choose a deployment method, preview it visually, and copy what you need.</p>
      </header>
      {!view.canEdit && <ViewOnlyBanner phrase="change deployment or security settings" />}
      {view.chatbot?.isPublic === false && (
        <p className="pv-dp-private" role="note">
          This agent is not public. Only the owner and collaborators can access it.{' '}
          <button
            type="button"
            className="pv-dp-linkbutton"
            onClick={() => {
              navigate('botsettings');
            }}
          >
            Update visibility in Settings
          </button>
        </p>
      )}
      {view.empty && <p className="pv-muted">Create an agent from the chat sidebar first.</p>}

      <div className="pv-dp-tiles" role="tablist" aria-label="Deployment method">
        {SECTIONS.map((section) => (
          <button
            key={section.key}
            ref={(node) => {
              if (node) tiles.current.set(section.key, node);
            }}
            type="button"
            role="tab"
            id={`pv-dp-tab-${section.key}`}
            aria-controls="pv-dp-panel"
            aria-selected={view.section === section.key}
            tabIndex={view.section === section.key ? 0 : -1}
            className="pv-dp-tile"
            onClick={() => {
              view.setSection(section.key);
            }}
            onKeyDown={(event) => {
              if (event.key === 'ArrowRight') moveBy(1);
              if (event.key === 'ArrowLeft') moveBy(-1);
            }}
          >
            <span className="pv-dp-icon" aria-hidden="true">
              {section.icon}
            </span>
            <strong>{section.name}</strong>
            <span className="pv-muted">{section.line}</span>
          </button>
        ))}
      </div>

      <div id="pv-dp-panel" role="tabpanel" aria-labelledby={`pv-dp-tab-${view.section}`} className="pv-dp-panel">
        {view.links !== undefined && view.section === 'share' && (
          <ShareSection
            shareLink={view.links.shareLink}
            qr={view.qr}
            onDownloadQr={view.downloadQr}
            saveFailure={view.saveFailure}
          />
        )}
        {view.links !== undefined && view.section === 'widget' && <WidgetSection snippet={view.links.widgetSnippet} />}
        {view.links !== undefined && view.section === 'embed' && <EmbedSection snippet={view.links.iframeSnippet} />}
        {view.section === 'security' && <SecuritySection switches={switches} />}
      </div>
    </div>
  );
}
