import { Switch } from '@mantine/core';
import type { useSecuritySwitches } from './useSecuritySwitches';

type Switches = ReturnType<typeof useSecuritySwitches>;

function SwitchRow(props: { title: string; line: string; state: Switches['login']; children?: React.ReactNode }) {
  return (
    <div className="pv-dp-switch">
      <div className="pv-dp-switch-row">
        <div>
          <strong>{props.title}</strong>
          <p className="pv-muted">{props.line}</p>
        </div>
        <Switch
          aria-label={props.title}
          checked={props.state.checked}
          disabled={props.state.disabled}
          onChange={(event) => {
            props.state.set(event.currentTarget.checked);
          }}
        />
      </div>
      {props.children}
    </div>
  );
}

export function SecuritySection({ switches }: { switches: Switches }) {
  const field = switches.domainField;
  return (
    <section className="pv-records-card pv-dp-card" aria-labelledby="pv-dp-security">
      <h2 id="pv-dp-security">Security</h2>
      <p className="pv-muted">Protect access to your deployment links.</p>
      <SwitchRow title="Require visitor login" line="Visitors must sign in before chatting." state={switches.login} />
      <SwitchRow
        title="Rate limiting"
        line="Throttle abusive traffic — 30 messages per visitor per hour."
        state={switches.rateLimit}
      />
      <SwitchRow
        title="Domain allowlist"
        line="Only these domains can embed the widget or chat box."
        state={switches.domainAllowlist}
      >
        {switches.domainAllowlist.checked && (
          <input
            className="pv-dp-domains"
            aria-label="Allowed domains"
            placeholder="example.com, shop.example.com"
            value={field.value}
            disabled={field.disabled}
            onChange={(event) => {
              field.edit(event.currentTarget.value);
            }}
            onBlur={field.commit}
            onKeyDown={(event) => {
              if (event.key === 'Enter') field.commit();
            }}
          />
        )}
      </SwitchRow>
    </section>
  );
}
