import { Modal, Tooltip } from '@mantine/core';
import { IconShieldCheck, IconShieldOff, IconShieldQuestion } from '@tabler/icons-react';
import { normalizeTrainingPolicy, policyLook, TRAINING_POLICIES, type TrainingPolicy } from './trainingPolicy';

const GLYPHS: Record<TrainingPolicy, typeof IconShieldCheck> = {
  NO_TRAINING: IconShieldCheck,
  UNKNOWN: IconShieldQuestion,
  TRAINS: IconShieldOff,
};

/**
 * A model's training policy; a button that explains every policy. Inside a
 * menu entry (itself a button) it is a picture with the same name instead.
 */
export function TrainingPolicyBadge({
  policy,
  showLabel = false,
  onExplain,
}: {
  policy: string | null | undefined;
  showLabel?: boolean;
  onExplain?: () => void;
}) {
  const key = normalizeTrainingPolicy(policy);
  const look = policyLook(key);
  const Glyph = GLYPHS[key];
  if (!onExplain) {
    return (
      <span
        className="pv-tb-badge pv-tb-badge-static"
        style={{ color: look.colour, background: look.background }}
        role="img"
        aria-label={`${look.label} — model privacy classification`}
        title={look.explanation}
      >
        <Glyph size={14} stroke={2} aria-hidden="true" />
      </span>
    );
  }
  return (
    <Tooltip label={look.explanation} multiline w={260} withArrow openDelay={300}>
      <button
        type="button"
        className="pv-tb-badge"
        style={{ color: look.colour, background: look.background }}
        aria-label={`${look.label} — model privacy classification`}
        onClick={(event) => {
          event.stopPropagation();
          onExplain();
        }}
      >
        <Glyph size={14} stroke={2} aria-hidden="true" />
        {showLabel && <span>{look.label}</span>}
      </button>
    </Tooltip>
  );
}

export function PrivacyDialog({ opened, onClose }: { opened: boolean; onClose: () => void }) {
  return (
    <Modal
      opened={opened}
      onClose={onClose}
      title="How we classify model privacy"
      centered
      classNames={{ content: 'pv-dialog' }}
    >
      <ul className="pv-tb-policies">
        {TRAINING_POLICIES.map(([policy, look]) => (
          <li key={policy}>
            <span
              className="pv-tb-badge pv-tb-badge-static"
              style={{ color: look.colour, background: look.background }}
            >
              {(() => {
                const Glyph = GLYPHS[policy];
                return <Glyph size={14} stroke={2} aria-hidden="true" />;
              })()}
              <span>{look.label}</span>
            </span>
            <p>{look.explanation}</p>
          </li>
        ))}
      </ul>
      <p className="pv-tb-muted">Classifications are reviewed by our legal team as provider policies change.</p>
    </Modal>
  );
}
