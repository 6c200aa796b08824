import { useState } from 'react';
import { TRANSLATION_LANGUAGES } from './api';
import { SelectField } from '../../core/records/SelectField';
import { useTranslationAllowance } from './useTranscriptTranslation';

interface Props {
  checkedCount: number;
  canEdit: boolean;
  onTranslate: (language: string) => void;
}

export function translateHint(
  allowance: { canTranslate?: boolean; remainingTokens?: number } | undefined,
  checked: number,
) {
  if (allowance?.canTranslate === false) return 'Translation limit reached — upgrade for more.';
  if (typeof allowance?.remainingTokens === 'number') {
    return `${allowance.remainingTokens.toLocaleString('en-US')} translation tokens left`;
  }
  return checked === 0 ? 'Select conversations below first.' : '';
}

/** Bulk translation of the checked conversations, with the account's allowance while open. */
export function TranslationCard({ checkedCount, canEdit, onTranslate }: Props) {
  const [open, setOpen] = useState(false);
  const [language, setLanguage] = useState<string>('English');
  const allowance = useTranslationAllowance(open);
  const blocked = !canEdit || checkedCount === 0 || allowance.data?.canTranslate === false;
  return (
    <section className="pv-records-card">
      <div className="pv-row">
        <div>
          <strong>Translate conversations</strong>
          <div className="pv-muted">Choose a language, then run translation for selected conversations.</div>
        </div>
        <span className="pv-spacer" />
        <button
          type="button"
          className="pv-link-button"
          aria-expanded={open}
          onClick={() => {
            setOpen(!open);
          }}
        >
          {open ? 'Close translation tools ▴' : 'Open translation tools ▾'}
        </button>
      </div>
      {open && (
        <div className="pv-row">
          <SelectField
            label="Translate to language"
            value={language}
            onChange={setLanguage}
            options={TRANSLATION_LANGUAGES}
          />
          <button
            type="button"
            className="pv-button"
            data-variant="primary"
            disabled={blocked}
            onClick={() => {
              onTranslate(language);
            }}
          >
            {checkedCount > 0 ? `Translate ${checkedCount} selected` : 'Translate selected'}
          </button>
          <span className="pv-muted">{translateHint(allowance.data, checkedCount)}</span>
        </div>
      )}
    </section>
  );
}
