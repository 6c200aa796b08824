import { pickerColour } from './previewRules';

/** One colour of the widget: a picker, its name and its value. */
export function ColorField({
  label,
  value,
  onChange,
}: {
  label: string;
  value: string;
  onChange: (colour: string) => void;
}) {
  return (
    <label className="pv-ap-colour">
      <input
        type="color"
        aria-label={`${label} color`}
        value={pickerColour(value)}
        onChange={(event) => {
          onChange(event.currentTarget.value.toUpperCase());
        }}
      />
      <span className="pv-ap-colour-label">{label}</span>
      <span className="pv-ap-colour-value">{value.toUpperCase()}</span>
    </label>
  );
}
