import { Switch } from '@mantine/core';
import type { LeadField } from '../core/appearance/appearanceForm';
import { LEAD_FIELD_LABELS } from './appearanceTables';
import { ColorField } from './ColorField';
import { ToggleCard } from './ToggleCard';
import type { AppearanceEditor } from './useAppearanceEditor';

const SLIDER_MAX = 20;

export function LeadSection({ editor }: { editor: AppearanceEditor }) {
  const { form, update } = editor;
  if (!form) return null;
  const n = form.leadShownAfter;
  const setField = (key: (typeof LEAD_FIELD_LABELS)[number][0], change: Partial<LeadField>) => {
    update({ leadFields: { ...form.leadFields, [key]: { ...form.leadFields[key], ...change } } });
  };
  return (
    <>
      <ToggleCard
        title="Lead capture form"
        description="Ask visitors for contact details during the conversation."
        checked={form.leadFormChecked}
        onChange={(leadFormChecked) => {
          update({ leadFormChecked });
        }}
      />
      {form.leadFormChecked && (
        <>
          <div className="pv-ap-card">
            <div className="pv-ap-row pv-ap-between">
              <span className="pv-ap-card-title">Show form after</span>
              <span>{`${String(n)} message${n > 1 ? 's' : ''}`}</span>
            </div>
            <input
              type="range"
              min={1}
              max={SLIDER_MAX}
              value={Math.min(n, SLIDER_MAX)}
              aria-label="Show form after N messages"
              onChange={(event) => {
                update({ leadShownAfter: Number(event.currentTarget.value) });
              }}
            />
          </div>
          {LEAD_FIELD_LABELS.map(([key, label]) => {
            const field = form.leadFields[key];
            return (
              <div className="pv-ap-card" key={key}>
                <div className="pv-ap-row pv-ap-between">
                  <span className="pv-ap-card-title">{label}</span>
                  <span className="pv-ap-row">
                    <Switch
                      label="Visible"
                      aria-label={`${label} visible`}
                      checked={field.visible}
                      onChange={(event) => {
                        const visible = event.currentTarget.checked;
                        setField(key, visible ? { visible } : { visible, required: false });
                      }}
                    />
                    <Switch
                      label="Required"
                      aria-label={`${label} required`}
                      disabled={!field.visible}
                      checked={field.visible && field.required}
                      onChange={(event) => {
                        setField(key, { required: event.currentTarget.checked });
                      }}
                    />
                  </span>
                </div>
                {field.visible && (
                  <input
                    className="pv-ap-input"
                    aria-label={`${label} placeholder`}
                    placeholder={`${label} placeholder…`}
                    value={field.placeholder}
                    onChange={(event) => {
                      setField(key, { placeholder: event.currentTarget.value });
                    }}
                  />
                )}
              </div>
            );
          })}
          <div className="pv-ap-card">
            <div className="pv-ap-card-title">Advanced</div>
            <input
              className="pv-ap-input"
              aria-label="Form title"
              placeholder="Form title (e.g. Stay in touch)"
              value={form.leadTitle}
              onChange={(event) => {
                update({ leadTitle: event.currentTarget.value });
              }}
            />
            <ColorField
              label="Submit button"
              value={form.leadSubmitColor}
              onChange={(leadSubmitColor) => {
                update({ leadSubmitColor });
              }}
            />
            <input
              className="pv-ap-input"
              aria-label="Thank-you message"
              placeholder="Thank-you message after submitting"
              value={form.leadThankYou}
              onChange={(event) => {
                update({ leadThankYou: event.currentTarget.value });
              }}
            />
          </div>
        </>
      )}
    </>
  );
}
