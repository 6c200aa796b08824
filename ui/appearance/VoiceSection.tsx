import { Switch } from '@mantine/core';
import { VOICE_LANGUAGES } from './appearanceTables';
import { ToggleCard } from './ToggleCard';
import type { AppearanceEditor } from './useAppearanceEditor';

export function VoiceSection({ editor }: { editor: AppearanceEditor }) {
  const { form, update } = editor;
  if (!form) return null;
  return (
    <>
      <ToggleCard
        title="Show source citations"
        description="Answers include numbered links to the sources used."
        checked={form.showCitations}
        onChange={(showCitations) => {
          update({ showCitations });
        }}
      />
      <ToggleCard
        title="Let visitors upload files"
        description="Attach documents and screenshots in the chat."
        checked={form.enableDocumentUpload}
        onChange={(enableDocumentUpload) => {
          update({ enableDocumentUpload });
        }}
      />
      <ToggleCard
        title="Let visitors choose the AI model"
        description="Shows the model picker in the widget composer."
        checked={form.allowEndUserModelSelection}
        onChange={(allowEndUserModelSelection) => {
          update({ allowEndUserModelSelection });
        }}
      />
      <ToggleCard
        title="Voice input"
        description="Visitors can dictate questions with the microphone."
        checked={form.voiceInputEnabled}
        onChange={(voiceInputEnabled) => {
          update({ voiceInputEnabled });
        }}
      />
      <ToggleCard
        title="Voice output"
        description="Read answers aloud with a natural voice."
        checked={form.voiceOutputEnabled}
        onChange={(voiceOutputEnabled) => {
          update({ voiceOutputEnabled });
        }}
      >
        <Switch
          label="Auto-speak responses"
          checked={form.autoSpeakResponses}
          onChange={(event) => {
            update({ autoSpeakResponses: event.currentTarget.checked });
          }}
        />
      </ToggleCard>
      {(form.voiceInputEnabled || form.voiceOutputEnabled) && (
        <div className="pv-ap-card">
          <label className="pv-ap-card-title" htmlFor="pv-ap-voice-language">
            Voice language
          </label>
          <select
            id="pv-ap-voice-language"
            className="pv-ap-input"
            value={form.voiceLanguage}
            onChange={(event) => {
              update({ voiceLanguage: event.currentTarget.value });
            }}
          >
            {VOICE_LANGUAGES.map(([tag, label]) => (
              <option key={tag} value={tag}>
                {label}
              </option>
            ))}
          </select>
        </div>
      )}
    </>
  );
}
