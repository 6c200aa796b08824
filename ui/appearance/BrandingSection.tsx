import { ToggleCard } from './ToggleCard';
import type { AppearanceEditor } from './useAppearanceEditor';

export function BrandingSection({ editor }: { editor: AppearanceEditor }) {
  const { form, update } = editor;
  if (!form) return null;
  return (
    <>
      <ToggleCard
        title='Hide "Powered by Palvinor"'
        description="Remove the footer attribution. Available on Business plans — the server enforces plan access."
        checked={form.hideDefaultBranding}
        onChange={(hideDefaultBranding) => {
          update({ hideDefaultBranding });
        }}
      />
      <ToggleCard
        title="Use custom footer text"
        description="Show your own branding line instead."
        checked={form.customBrandingEnabled}
        disabled={!form.hideDefaultBranding}
        onChange={(customBrandingEnabled) => {
          update({ customBrandingEnabled });
        }}
      >
        <input
          className="pv-ap-input"
          aria-label="Custom footer text"
          placeholder="Powered by Your Company"
          value={form.customBrandingText}
          onChange={(event) => {
            update({ customBrandingText: event.currentTarget.value });
          }}
        />
      </ToggleCard>
    </>
  );
}
