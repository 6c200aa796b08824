import { TextInput } from '@mantine/core';
import { codeDigits } from './profileForm';

/** The six-digit code box of the code dialogs, offered to one-time-code autofill. */
export function CodeField({ value, onChange }: { value: string; onChange: (code: string) => void }) {
  return (
    <TextInput
      mt="sm"
      aria-label="6-digit verification code"
      placeholder="••••••"
      inputMode="numeric"
      autoComplete="one-time-code"
      maxLength={6}
      value={value}
      onChange={(event) => {
        onChange(codeDigits(event.currentTarget.value));
      }}
    />
  );
}

/** A dialog's error line. */
export function ErrorLine({ text }: { text: string }) {
  if (text === '') return null;
  return (
    <p className="pv-acc-error" role="alert">
      {text}
    </p>
  );
}
