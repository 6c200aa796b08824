import './botsettings.css';
import { Button } from '@mantine/core';
import { useState } from 'react';
import { usePermissions } from '../core/permissions/usePermissions';
import { ViewOnlyBanner } from '../core/permissions/ViewOnlyBanner';
import { DeleteAgentDialog } from './DeleteAgentDialog';
import { AccessPanel, BasicsPanel, DangerPanel, DomainPanel, SecurityPanel } from './SettingsPanels';
import { SECTIONS, type SectionKey, sectionOf } from './settingsRules';
import { useBotSettings, useDeleteAgent } from './useBotSettings';

/** The current bot's configuration in guided sections, each saved on its own. */
export default function BotSettingsView() {
  const settings = useBotSettings();
  const dialog = useDeleteAgent(settings.chatbot);
  const { can } = usePermissions();
  const [section, setSection] = useState<SectionKey>('basics');
  if (settings.empty) {
    return <div className="pv-bs-empty">Create an agent from the chat sidebar first.</div>;
  }
  const readOnly = !can('tuneBot', 'edit');
  const shown = sectionOf(section);
  const panelProps = (key: SectionKey, onSave: () => void) => ({
    form: settings.form,
    edit: settings.edit,
    busy: settings.busy === key,
    disabled: readOnly || settings.chatbot === undefined,
    onSave,
  });

  return (
    <div className="pv-bs-page">
      <header className="pv-bs-header">
        <div>
          <h1>
            Bot settings{' '}
            {settings.saved && (
              <span className="pv-bs-saved" role="status">
                SAVED
              </span>
            )}
          </h1>
          <p>Manage your agent configuration in guided sections.</p>
        </div>
      </header>
      {settings.error !== null && (
        <p className="pv-bs-error" role="alert">
          {settings.error}
        </p>
      )}
      {readOnly && <ViewOnlyBanner />}
      <nav className="pv-bs-tiles" aria-label="Settings sections">
        {SECTIONS.map((tile) => (
          <button
            key={tile.key}
            type="button"
            className={`pv-bs-tile${tile.key === 'danger' ? ' pv-bs-tile-danger' : ''}`}
            aria-pressed={tile.key === section}
            onClick={() => {
              setSection(tile.key);
            }}
          >
            <span className="pv-bs-tile-name">{tile.tile}</span>
            <span className="pv-bs-tile-line">{tile.tileLine}</span>
          </button>
        ))}
      </nav>
      <section className="pv-bs-panel" aria-labelledby="pv-bs-panel-title">
        <h2 id="pv-bs-panel-title">{shown.title}</h2>
        <p className="pv-bs-panel-line">{shown.line}</p>
        {settings.chatbot === undefined && section !== 'danger' ? (
          settings.loadFailed ? (
            <div className="pv-bs-state" role="alert">
              Couldn’t load this agent’s settings.{' '}
              <Button variant="default" size="xs" onClick={settings.retry} disabled={settings.retrying}>
                {settings.retrying ? 'Retrying…' : 'Retry'}
              </Button>
            </div>
          ) : (
            <div className="pv-bs-state">Loading agent settings…</div>
          )
        ) : (
          <>
            {section === 'basics' && <BasicsPanel {...panelProps('basics', () => void settings.saveBasics())} />}
            {section === 'access' && <AccessPanel {...panelProps('access', () => void settings.saveAccess())} />}
            {section === 'security' && (
              <SecurityPanel {...panelProps('security', () => void settings.saveSecurity())} />
            )}
            {section === 'domain' && (
              <DomainPanel
                {...panelProps('domain', () => void settings.connectBrandedDomain())}
                message={settings.domainMessage}
              />
            )}
            {section === 'danger' && <DangerPanel onDelete={dialog.open} />}
          </>
        )}
      </section>
      <DeleteAgentDialog name={settings.chatbot?.name} dialog={dialog} />
    </div>
  );
}
