import { Button, Switch, TextInput, Textarea } from '@mantine/core';
import type { ReactNode } from 'react';
import { config } from '../core/config';
import { MAX_AGENT_NAME, type SettingsForm } from './settingsRules';

export interface PanelProps {
  form: SettingsForm;
  edit: (change: Partial<SettingsForm>) => void;
  busy: boolean;
  disabled: boolean;
  onSave: () => void;
}

function SaveRow({
  label,
  busy,
  disabled,
  onSave,
}: {
  label: string;
  busy: boolean;
  disabled: boolean;
  onSave: () => void;
}) {
  return (
    <div className="pv-bs-save">
      <Button onClick={onSave} disabled={busy || disabled} loading={busy}>
        {label}
      </Button>
    </div>
  );
}

/** A pair of cards of which one is chosen (activity, visibility). */
function ChoiceCards<T extends string | boolean>({
  label,
  value,
  options,
  disabled,
  onChange,
}: {
  label: string;
  value: T;
  options: { value: T; title: ReactNode; line?: string }[];
  disabled: boolean;
  onChange: (value: T) => void;
}) {
  return (
    <div className="pv-bs-choices" role="radiogroup" aria-label={label}>
      {options.map((option) => (
        <button
          key={String(option.value)}
          type="button"
          role="radio"
          aria-checked={option.value === value}
          className="pv-bs-choice"
          disabled={disabled}
          onClick={() => {
            onChange(option.value);
          }}
        >
          <span className="pv-bs-choice-title">{option.title}</span>
          {option.line !== undefined && <span className="pv-bs-choice-line">{option.line}</span>}
        </button>
      ))}
    </div>
  );
}

export function BasicsPanel({ form, edit, busy, disabled, onSave }: PanelProps) {
  return (
    <>
      <TextInput
        label="Agent name"
        value={form.name}
        maxLength={MAX_AGENT_NAME}
        disabled={disabled}
        onChange={(event) => {
          edit({ name: event.currentTarget.value });
        }}
      />
      <div className="pv-bs-field-label">Activity status</div>
      <ChoiceCards
        label="Activity status"
        value={form.active}
        disabled={disabled}
        options={[
          { value: true, title: <span className="pv-bs-active">● Active</span> },
          { value: false, title: 'Paused' },
        ]}
        onChange={(active) => {
          edit({ active });
        }}
      />
      <SaveRow label="Save basics" busy={busy} disabled={disabled} onSave={onSave} />
    </>
  );
}

export function AccessPanel({ form, edit, busy, disabled, onSave }: PanelProps) {
  return (
    <>
      <ChoiceCards
        label="Visibility"
        value={form.isPublic}
        disabled={disabled}
        options={[
          { value: true, title: 'Public', line: 'Anyone with the link can chat with this agent.' },
          { value: false, title: 'Private', line: 'Only the owner and collaborators listed below.' },
        ]}
        onChange={(isPublic) => {
          edit({ isPublic });
        }}
      />
      {!form.isPublic && (
        <Textarea
          className="pv-bs-mono"
          label="Collaborator whitelist"
          description="Comma-separated email addresses."
          autosize
          minRows={2}
          value={form.collaborators}
          disabled={disabled}
          onChange={(event) => {
            edit({ collaborators: event.currentTarget.value });
          }}
        />
      )}
      <SaveRow label="Save access" busy={busy} disabled={disabled} onSave={onSave} />
    </>
  );
}

export function SecurityPanel({ form, edit, busy, disabled, onSave }: PanelProps) {
  return (
    <>
      <div className="pv-bs-row">
        <div>
          <div className="pv-bs-row-title" id="pv-bs-rate">
            Rate limiting
          </div>
          <div className="pv-bs-row-line" id="pv-bs-rate-line">
            Throttle abusive traffic — 30 messages per visitor per hour.
          </div>
        </div>
        <Switch
          checked={form.rateLimitOn}
          disabled={disabled}
          aria-labelledby="pv-bs-rate"
          aria-describedby="pv-bs-rate-line"
          onChange={(event) => {
            edit({ rateLimitOn: event.currentTarget.checked });
          }}
        />
      </div>
      <TextInput
        className="pv-bs-mono"
        label="Allowed embed domains"
        placeholder="example.com, shop.example.com"
        value={form.embedDomains}
        disabled={disabled}
        onChange={(event) => {
          edit({ embedDomains: event.currentTarget.value });
        }}
      />
      <SaveRow label="Save security" busy={busy} disabled={disabled} onSave={onSave} />
    </>
  );
}

export function DomainPanel({ form, edit, busy, disabled, onSave, message }: PanelProps & { message: string | null }) {
  return (
    <>
      <TextInput
        className="pv-bs-mono"
        label="Branded domain"
        placeholder="chat.yourcompany.com"
        value={form.brandedDomain}
        disabled={disabled}
        onChange={(event) => {
          edit({ brandedDomain: event.currentTarget.value });
        }}
        onKeyDown={(event) => {
          if (event.key === 'Enter' && !busy && !disabled) onSave();
        }}
      />
      <p className="pv-bs-note">
        Point a CNAME record at <strong>{config.edgeHost}</strong>, then verify. Your share links and widget will use
        this domain.
      </p>
      {message !== null && (
        <p className="pv-bs-muted" role="status">
          {message}
        </p>
      )}
      <SaveRow label="Verify & connect" busy={busy} disabled={disabled} onSave={onSave} />
    </>
  );
}

export function DangerPanel({ onDelete }: { onDelete: () => void }) {
  return (
    <div className="pv-bs-danger-card">
      <div>
        <div className="pv-bs-row-title">Delete this agent</div>
        <div className="pv-bs-row-line">
          Permanently removes the agent, its chat logs and trained knowledge. This cannot be undone.
        </div>
      </div>
      <Button color="red" variant="outline" onClick={onDelete}>
        Delete agent…
      </Button>
    </div>
  );
}
