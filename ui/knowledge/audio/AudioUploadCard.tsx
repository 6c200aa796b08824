import { useRef } from 'react';
import { SelectField } from '../../core/records/SelectField';
import { FailureLine, PrimaryButton, ViewOnlyTip } from '../knowledgeParts';
import { AUDIO_PICKER_ACCEPT } from './audioRules';
import { uploadPercent } from './uploadRun';
import { useAudioLanguages, type useRecordingUploads } from './useAudioTab';
import { HiddenFilePicker } from '../HiddenFilePicker';

type Uploads = ReturnType<typeof useRecordingUploads>;

function UploadProgress({ progress }: { progress: NonNullable<Uploads['progress']> }) {
  const percent = uploadPercent(progress);
  return (
    <div className="pv-kn-upload" role="status">
      <span>{`Uploading ${progress.index + 1} of ${progress.count} — ${progress.fileName}… ${percent}%`}</span>
      <div
        className="pv-kn-bar"
        role="progressbar"
        aria-label="Upload progress"
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={percent}
      >
        <div style={{ width: `${percent}%` }} />
      </div>
    </div>
  );
}

/** Language, files and the one button that uploads and starts them. */
export function AudioUploadCard({ canAdd, uploads }: { canAdd: boolean; uploads: Uploads }) {
  const picker = useRef<HTMLInputElement>(null);
  const languages = useAudioLanguages();
  const count = uploads.chosen.length;

  return (
    <section className="pv-records-card" aria-labelledby="pv-kn-audio-upload">
      <h2 id="pv-kn-audio-upload">Upload recordings</h2>
      <p className="pv-muted pv-kn-audio-note">
        MP3, WAV, M4A, OGG, FLAC or WEBM — transcribed automatically, then reviewed and trained.
      </p>
      <div className="pv-row pv-kn-audio-controls">
        <SelectField
          label="Audio language"
          value={uploads.language}
          onChange={uploads.setLanguage}
          options={languages.map((language) => ({ value: language.code, label: language.name }))}
        />
        <ViewOnlyTip blocked={!canAdd}>
          <button
            type="button"
            className="pv-button"
            disabled={!canAdd || uploads.uploading}
            onClick={() => {
              picker.current?.click();
            }}
          >
            Choose files
          </button>
        </ViewOnlyTip>
        <HiddenFilePicker
          inputRef={picker}
          accept={AUDIO_PICKER_ACCEPT}
          testId="audio-picker"
          onFiles={(files) => {
            uploads.choose(files);
          }}
        />
        <PrimaryButton disabled={!canAdd || count === 0 || uploads.uploading} onClick={uploads.upload}>
          {count > 0 ? `Upload & Transcribe (${count})` : 'Upload & Transcribe'}
        </PrimaryButton>
      </div>
      {count > 0 && (
        <ul className="pv-kn-chips" aria-label="Chosen recordings">
          {uploads.chosen.map((file, index) => (
            <li key={`${String(index)}-${file.name}`} className="pv-kn-chip">
              <span className="pv-kn-chip-name" title={file.name}>{`🎙️ ${file.name}`}</span>
              <button
                type="button"
                className="pv-kn-chip-remove"
                aria-label={`Remove ${file.name}`}
                disabled={uploads.uploading}
                onClick={() => {
                  uploads.remove(file);
                }}
              >
                ✕
              </button>
            </li>
          ))}
        </ul>
      )}
      {uploads.progress !== null && <UploadProgress progress={uploads.progress} />}
      <FailureLine text={uploads.failure} />
    </section>
  );
}
