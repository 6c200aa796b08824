import { ActionIcon, Loader, Switch } from '@mantine/core';
import { type ReactNode, useState } from 'react';
import type { AddressMode, VoiceLineSettingChange, VoiceLineSubscription } from './types';
import { ADDRESS_MODES, DEFAULT_VOICE, timezoneChange, VOICES } from './voiceLineRules';

/** A label, its muted explanation, and the control that changes it. */
function SettingRow(props: { id: string; label: string; hint: string; children: ReactNode }) {
  return (
    <div className="pv-pl-setting">
      <div>
        <span id={props.id} className="pv-pl-setting-label">
          {props.label}
        </span>{' '}
        <span className="pv-muted">{props.hint}</span>
      </div>
      <div className="pv-pl-setting-control">{props.children}</div>
    </div>
  );
}

/** The line's value as shown: the requested one while its change runs, the stored one otherwise. */
function shownValue<K extends keyof VoiceLineSubscription>(
  line: VoiceLineSubscription,
  pending: VoiceLineSettingChange | undefined,
  key: K,
): VoiceLineSubscription[K] {
  return pending !== undefined && key in pending ? (pending as VoiceLineSubscription)[key] : line[key];
}

/** Mounted anew for each stored zone, so a refetched value replaces the text but a failed save keeps it. */
function TimezoneField(props: { stored: string | null | undefined; onSend: (zone: string | null) => void }) {
  const [text, setText] = useState(props.stored ?? '');
  return (
    <input
      className="pv-pl-input"
      aria-labelledby="pv-pl-timezone"
      placeholder="America/New_York"
      value={text}
      onChange={(event) => {
        setText(event.currentTarget.value);
      }}
      onBlur={() => {
        const change = timezoneChange(props.stored, text);
        if (change.send) props.onSend(change.value);
      }}
    />
  );
}

export function CallSettingsCard(props: {
  line: VoiceLineSubscription;
  pending: VoiceLineSettingChange | undefined;
  onChange: (change: VoiceLineSettingChange) => void;
  previewLoading: boolean;
  onPreview: (voice: string) => void;
}) {
  const { line, pending, onChange } = props;
  const voice = shownValue(line, pending, 'voiceName') ?? DEFAULT_VOICE;
  const mode = shownValue(line, pending, 'appointmentAddressMode') ?? 'none';
  return (
    <section className="pv-records-card" aria-labelledby="pv-pl-settings">
      <h2 id="pv-pl-settings">Call settings</h2>
      <SettingRow id="pv-pl-recording" label="Record calls " hint="(with caller consent)">
        <Switch
          aria-labelledby="pv-pl-recording"
          checked={shownValue(line, pending, 'recordingEnabled') === true}
          onChange={(event) => {
            onChange({ recordingEnabled: event.currentTarget.checked });
          }}
        />
      </SettingRow>
      <SettingRow id="pv-pl-overage" label="Allow overage " hint="(bill past included minutes)">
        <Switch
          aria-labelledby="pv-pl-overage"
          checked={shownValue(line, pending, 'allowOverage') === true}
          onChange={(event) => {
            onChange({ allowOverage: event.currentTarget.checked });
          }}
        />
      </SettingRow>
      <SettingRow id="pv-pl-voice" label="Voice " hint="(how the line sounds — press ▶ to audition)">
        <ActionIcon
          variant="light"
          size="lg"
          aria-label="Preview selected voice"
          disabled={props.previewLoading}
          onClick={() => {
            props.onPreview(voice);
          }}
        >
          {props.previewLoading ? <Loader size={14} /> : '▶'}
        </ActionIcon>
        <select
          className="pv-select pv-pl-voice"
          aria-labelledby="pv-pl-voice"
          value={voice}
          onChange={(event) => {
            onChange({ voiceName: event.currentTarget.value });
          }}
        >
          {VOICES.map((option) => (
            <option key={option.value} value={option.value}>
              {option.label}
            </option>
          ))}
        </select>
      </SettingRow>
      <SettingRow
        id="pv-pl-address"
        label="Appointment addresses"
        hint="(ask callers for a service address when booking)"
      >
        <select
          className="pv-select"
          aria-labelledby="pv-pl-address"
          value={mode}
          onChange={(event) => {
            onChange({ appointmentAddressMode: event.currentTarget.value as AddressMode });
          }}
        >
          {ADDRESS_MODES.map((option) => (
            <option key={option.value} value={option.value}>
              {option.label}
            </option>
          ))}
        </select>
      </SettingRow>
      <SettingRow id="pv-pl-timezone" label="Appointment timezone " hint="(IANA, e.g. America/New_York)">
        <TimezoneField
          key={line.appointmentTimezone ?? ''}
          stored={line.appointmentTimezone}
          onSend={(zone) => {
            onChange({ appointmentTimezone: zone });
          }}
        />
      </SettingRow>
    </section>
  );
}
