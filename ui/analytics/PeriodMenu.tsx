import { Menu } from '@mantine/core';
import { IconCalendar } from '@tabler/icons-react';

interface Props<Id extends string> {
  periods: readonly { id: Id; label: string }[];
  current: Id;
  onChange: (period: Id) => void;
  /** Whether the button names itself "Date range: …" for screen readers. */
  accessibleName?: boolean;
}

/** The period button and its menu; the current period in bold. */
export function PeriodMenu<Id extends string>({ periods, current, onChange, accessibleName = false }: Props<Id>) {
  const label = periods.find((period) => period.id === current)?.label ?? '';
  return (
    <Menu position="bottom-end" width={180}>
      <Menu.Target>
        <button
          type="button"
          className="pv-an-button"
          title="Change period"
          aria-label={accessibleName ? `Date range: ${label}` : undefined}
        >
          {accessibleName && <IconCalendar size={16} aria-hidden="true" />}
          <span>{label}</span>
          <span aria-hidden="true">▾</span>
        </button>
      </Menu.Target>
      <Menu.Dropdown>
        {periods.map((period) => (
          <Menu.Item
            key={period.id}
            onClick={() => {
              onChange(period.id);
            }}
          >
            {period.id === current ? <b>{period.label}</b> : period.label}
          </Menu.Item>
        ))}
      </Menu.Dropdown>
    </Menu>
  );
}
