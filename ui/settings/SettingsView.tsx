import './settings.css';
import { Button, NumberInput, Switch } from '@mantine/core';
import { useState } from 'react';
import { config } from '../core/config';
import { errorText } from '../core/desktop';
import type { FrameViewProps } from '../core/frame/viewRegistry';
import { SHORTCUTS } from '../core/palette/shortcuts';
import { useSessionStore } from '../core/session/sessionStore';
import { userAvatarUrl } from '../core/session/user';
import { type Theme, useThemeStore } from '../core/theme/themeStore';
import { showToast } from '../core/toast/toastStore';
import { roleBadge, settingsDisplayName, settingsInitials } from './identity';
import { idleMinutesFrom, useNotificationSwitches } from './useSettings';
import { VersionLine } from './VersionLine';

const MAX_IDLE_MINUTES = 1440;

function ThemeChoice({ theme, current, onPick }: { theme: Theme; current: Theme; onPick: (theme: Theme) => void }) {
  return (
    <button
      type="button"
      className="pv-set-theme"
      data-theme-preview={theme}
      aria-pressed={theme === current}
      onClick={() => {
        onPick(theme);
      }}
    >
      <span className="pv-set-theme-preview" aria-hidden="true">
        <span className="pv-set-bar pv-set-bar-main" />
        <span className="pv-set-bar pv-set-bar-second" />
      </span>
      {theme === 'light' ? 'Light' : 'Dark'}
    </button>
  );
}

/** Who is signed in, the theme, notifications, the idle lock, the shortcuts and the version. */
export default function SettingsView({ idleMinutes, setIdleMinutes }: FrameViewProps) {
  const user = useSessionStore((s) => s.user);
  const signOut = useSessionStore((s) => s.signOut);
  const theme = useThemeStore((s) => s.theme);
  const setTheme = useThemeStore((s) => s.setTheme);
  const notifications = useNotificationSwitches();
  const [avatarFailed, setAvatarFailed] = useState(false);
  if (!user) return null;
  const badge = roleBadge(user);
  const avatar = avatarFailed ? undefined : userAvatarUrl(user);
  const leave = () => {
    signOut().catch((failure: unknown) => {
      showToast({ title: 'Could not sign out', message: errorText(failure), color: 'red' });
    });
  };

  return (
    <div className="pv-set-page">
      <div className="pv-set-column">
        <h1 className="pv-set-title">Settings</h1>

        <section className="pv-set-card pv-set-user" aria-label="Signed in as">
          {avatar ? (
            <img
              className="pv-set-avatar"
              src={avatar}
              alt=""
              onError={() => {
                setAvatarFailed(true);
              }}
            />
          ) : (
            <span className="pv-set-avatar pv-set-initials" aria-hidden="true">
              {settingsInitials(user)}
            </span>
          )}
          <div className="pv-set-who">
            <div className="pv-set-name">
              {settingsDisplayName(user)}
              {badge !== null && <span className="pv-set-badge">{badge}</span>}
            </div>
            <div className="pv-set-email">{user.email}</div>
          </div>
          <Button variant="default" onClick={leave}>
            Sign out
          </Button>
        </section>

        <section className="pv-set-card" aria-labelledby="pv-set-appearance">
          <h2 id="pv-set-appearance">Appearance</h2>
          <div className="pv-set-themes">
            <ThemeChoice theme="light" current={theme} onPick={setTheme} />
            <ThemeChoice theme="dark" current={theme} onPick={setTheme} />
          </div>
        </section>

        <section className="pv-set-card" aria-labelledby="pv-set-notifications">
          <h2 id="pv-set-notifications">Notifications</h2>
          {notifications.kinds.map((kind) => (
            <div className="pv-set-row" key={kind.key}>
              <div>
                <div className="pv-set-row-name" id={`pv-set-kind-${kind.key}`}>
                  {kind.name}
                </div>
                <div className="pv-set-row-note" id={`pv-set-kind-${kind.key}-note`}>
                  {kind.explanation}
                </div>
              </div>
              <Switch
                checked={notifications.on[kind.key] ?? true}
                aria-labelledby={`pv-set-kind-${kind.key}`}
                aria-describedby={`pv-set-kind-${kind.key}-note`}
                onChange={(event) => {
                  notifications.set(kind.key, event.currentTarget.checked);
                }}
              />
            </div>
          ))}
        </section>

        <section className="pv-set-card" aria-labelledby="pv-set-security">
          <h2 id="pv-set-security">Idle lock</h2>
          <div className="pv-set-row">
            <div>
              <div className="pv-set-row-name">Sign out after inactivity</div>
              <div className="pv-set-row-note" id="pv-set-idle-note">
                Minutes without mouse or keyboard input; 0 keeps you signed in.
              </div>
            </div>
            <NumberInput
              className="pv-set-idle"
              aria-label="Idle lock minutes"
              aria-describedby="pv-set-idle-note"
              min={0}
              max={MAX_IDLE_MINUTES}
              clampBehavior="strict"
              allowDecimal={false}
              allowNegative={false}
              value={idleMinutes}
              onChange={(value) => {
                setIdleMinutes(idleMinutesFrom(value));
              }}
            />
          </div>
        </section>

        <section className="pv-set-card" aria-labelledby="pv-set-shortcuts">
          <h2 id="pv-set-shortcuts">Keyboard shortcuts</h2>
          {SHORTCUTS.map((shortcut) => (
            <div className="pv-set-row" key={shortcut.keys}>
              <span>{shortcut.label}</span>
              <kbd className="pv-set-keys">{shortcut.keys}</kbd>
            </div>
          ))}
        </section>

        <VersionLine version={config.version} selfUpdate={config.selfUpdate} />
      </div>
    </div>
  );
}
