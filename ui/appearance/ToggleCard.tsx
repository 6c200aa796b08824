import { Switch } from '@mantine/core';
import { type ReactNode, useId } from 'react';

interface ToggleCardProps {
  title: string;
  description: string;
  checked: boolean;
  onChange: (on: boolean) => void;
  disabled?: boolean;
  children?: ReactNode;
}

/** A setting with a switch; what it holds shows only while the switch is on. */
export function ToggleCard({ title, description, checked, onChange, disabled = false, children }: ToggleCardProps) {
  const id = useId();
  return (
    <div className={`pv-ap-card${disabled ? ' pv-ap-dimmed' : ''}`}>
      <div className="pv-ap-card-head">
        <div>
          <div className="pv-ap-card-title" id={`${id}-title`}>
            {title}
          </div>
          <p className="pv-ap-muted" id={`${id}-description`}>
            {description}
          </p>
        </div>
        <Switch
          checked={checked}
          disabled={disabled}
          aria-label={title}
          aria-describedby={`${id}-description`}
          onChange={(event) => {
            onChange(event.currentTarget.checked);
          }}
        />
      </div>
      {checked && children !== undefined && <div className="pv-ap-card-body">{children}</div>}
    </div>
  );
}
