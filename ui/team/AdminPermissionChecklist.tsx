import { Checkbox } from '@mantine/core';
import { ADMIN_PERMISSION_ROWS, type AdminPermissions } from './teamRules';

interface Props {
  value: AdminPermissions;
  onChange: (value: AdminPermissions) => void;
}

/** "Grant access to": one box per switch, its label over what it allows. */
export function AdminPermissionChecklist({ value, onChange }: Props) {
  return (
    <fieldset className="pv-team-checklist">
      <legend>Grant access to</legend>
      {ADMIN_PERMISSION_ROWS.map((row) => (
        <Checkbox
          key={row.key}
          checked={value[row.key]}
          onChange={(event) => onChange({ ...value, [row.key]: event.currentTarget.checked })}
          label={row.label}
          description={row.explanation}
        />
      ))}
    </fieldset>
  );
}
