import { useRef } from 'react';
import { COLOUR_FIELDS, PRESETS, SOUNDS } from './appearanceTables';
import { ColorField } from './ColorField';
import { ToggleCard } from './ToggleCard';
import type { AppearanceEditor } from './useAppearanceEditor';
import { displayTitle, previewInitials } from './previewRules';

export function BrandSection({ editor }: { editor: AppearanceEditor }) {
  const picker = useRef<HTMLInputElement>(null);
  const { form, update } = editor;
  if (!form) return null;
  const initials = previewInitials(displayTitle(form, editor.chatbot?.name));
  return (
    <>
      <div className="pv-ap-card">
        <div className="pv-ap-card-title">Avatar / logo</div>
        <p className="pv-ap-muted">PNG, JPEG or WebP up to 5 MB — shown in the chat header.</p>
        <div className="pv-ap-row">
          <span className="pv-ap-logo" style={{ background: form.headerBg }}>
            {editor.shownLogo ? (
              <img src={editor.shownLogo} alt="Current logo" />
            ) : (
              <span aria-hidden="true">{initials}</span>
            )}
          </span>
          <button
            type="button"
            className="pv-ap-button"
            onClick={() => {
              picker.current?.click();
            }}
          >
            Upload image
          </button>
          {editor.hasLogo && (
            <button type="button" className="pv-ap-button" onClick={editor.removeLogo}>
              Remove
            </button>
          )}
          <input
            ref={picker}
            type="file"
            hidden
            aria-label="Logo file"
            accept="image/png,image/jpeg,image/webp"
            onChange={(event) => {
              editor.chooseLogo(event.currentTarget.files?.[0] ?? null);
              event.currentTarget.value = '';
            }}
          />
        </div>
      </div>
      <div className="pv-ap-card">
        <div className="pv-ap-card-title">Theme presets</div>
        <p className="pv-ap-muted">One click sets all five colors — fine-tune below.</p>
        <div className="pv-ap-row">
          {PRESETS.map((preset) => (
            <button
              key={preset.name}
              type="button"
              className="pv-ap-button pv-ap-preset"
              onClick={() => {
                update(preset.colours);
              }}
            >
              <span className="pv-ap-dots" aria-hidden="true">
                {[preset.colours.headerBg, preset.colours.windowBg, preset.colours.userBubble].map((colour, i) => (
                  <span key={i} style={{ background: colour }} />
                ))}
              </span>
              {preset.name}
            </button>
          ))}
        </div>
      </div>
      <div className="pv-ap-card">
        <div className="pv-ap-card-title">Colors</div>
        <div className="pv-ap-colours">
          {COLOUR_FIELDS.map(([key, label]) => (
            <ColorField
              key={key}
              label={label}
              value={form[key]}
              onChange={(colour) => {
                update({ [key]: colour });
              }}
            />
          ))}
        </div>
      </div>
      <div className="pv-ap-card">
        <div className="pv-ap-card-title" id="pv-ap-side">
          Chat button side
        </div>
        <p className="pv-ap-muted">Which corner the embedded launcher sits in.</p>
        <div className="pv-ap-row" role="radiogroup" aria-labelledby="pv-ap-side">
          {(['left', 'right'] as const).map((side) => (
            <button
              key={side}
              type="button"
              role="radio"
              aria-checked={form.side === side}
              className="pv-ap-button pv-ap-choice"
              onClick={() => {
                update({ side });
              }}
            >
              {side === 'left' ? 'Left' : 'Right'}
            </button>
          ))}
        </div>
      </div>
      <ToggleCard
        title="Message sound"
        description="Play a soft chime when the agent replies."
        checked={form.soundEnabled}
        onChange={(soundEnabled) => {
          update({ soundEnabled });
        }}
      >
        <select
          className="pv-ap-input"
          aria-label="Notification sound"
          value={form.sound}
          onChange={(event) => {
            update({ sound: event.currentTarget.value });
          }}
        >
          {SOUNDS.map((sound) => (
            <option key={sound.value} value={sound.value}>
              {sound.label}
            </option>
          ))}
        </select>
      </ToggleCard>
    </>
  );
}
