import { Tooltip } from '@mantine/core';
import { useCallback, useState } from 'react';
import type { ViewId } from '../permissions/views';
import { initials, type User, userAvatarUrl } from '../session/user';
import { useThemeStore } from '../theme/themeStore';
import { AccountMenu } from './AccountMenu';
import { UserAvatar } from './UserAvatar';
import { collapsedEntries, expandedSections, type FrameView, logoTarget } from './viewRegistry';

interface SidebarProps {
  registry: readonly FrameView[];
  allowed: ReadonlySet<ViewId>;
  current: ViewId;
  user: User;
  navigate: (view: ViewId) => void;
  onLogOut: () => void;
}

const LOGO_TOOLTIP = 'View your statistics';
const LOGO_LABEL = 'palvinor — view your statistics';

/** Starts with the initials when they are what the avatar shows, so speech and sight agree. */
function avatarLabel(user: User): string {
  const label = `Account — ${user.email ?? ''}`;
  return userAvatarUrl(user) === undefined ? `${initials(user)}, ${label}` : label;
}

function ViewIcon({ view }: { view: FrameView }) {
  const Icon = view.icon;
  return (
    <span className="pv-nav-icon" aria-hidden="true">
      {Icon ? <Icon /> : view.label.charAt(0)}
    </span>
  );
}

/** The navigation sidebar: collapsed to icons (the start) or expanded with sections and the account menu. */
export function Sidebar({ registry, allowed, current, user, navigate, onLogOut }: SidebarProps) {
  const [collapsed, setCollapsed] = useState(true);
  const [menuOpen, setMenuOpen] = useState(false);
  const [logoFailed, setLogoFailed] = useState(false);
  const dark = useThemeStore((state) => state.theme === 'dark');
  const openHome = () => {
    navigate(logoTarget(allowed));
  };
  // A short window scrolls the list; the current view is kept in sight, whichever way it was reached.
  const keepInSight = useCallback((button: HTMLButtonElement | null) => {
    button?.scrollIntoView({ block: 'nearest' });
  }, []);
  const navButton = (view: FrameView, withText: boolean) => (
    <button
      key={view.id}
      ref={view.id === current ? keepInSight : undefined}
      type="button"
      className={`pv-nav-item${view.id === current ? ' pv-nav-current' : ''}`}
      title={view.label}
      aria-label={view.label}
      aria-current={view.id === current ? 'page' : undefined}
      onClick={() => {
        navigate(view.id);
      }}
    >
      <ViewIcon view={view} />
      {withText && <span className="pv-nav-text">{view.label}</span>}
    </button>
  );

  if (collapsed) {
    return (
      <nav className="pv-sidebar pv-sidebar-collapsed" aria-label="Main">
        <Tooltip label={LOGO_TOOLTIP} position="right">
          <button type="button" className="pv-sidebar-logo" aria-label={LOGO_LABEL} onClick={openHome}>
            <img src="/brand/icon.png" alt="" width={32} height={32} />
          </button>
        </Tooltip>
        <button
          type="button"
          className="pv-sidebar-toggle"
          title="Expand sidebar"
          aria-label="Expand sidebar"
          onClick={() => {
            setCollapsed(false);
          }}
        >
          »
        </button>
        <div className="pv-nav-list">{collapsedEntries(registry, allowed).map((view) => navButton(view, false))}</div>
        <button
          type="button"
          className="pv-sidebar-avatar"
          title={`Account — ${user.email ?? ''}`}
          aria-label={avatarLabel(user)}
          onClick={() => {
            setCollapsed(false);
          }}
        >
          <UserAvatar user={user} size={34} />
        </button>
      </nav>
    );
  }

  return (
    <nav className="pv-sidebar pv-sidebar-expanded" aria-label="Main">
      <div className="pv-sidebar-head">
        <Tooltip label={LOGO_TOOLTIP} position="bottom-start">
          <button
            type="button"
            className="pv-sidebar-logo pv-sidebar-logo-wide"
            aria-label={LOGO_LABEL}
            onClick={openHome}
          >
            {logoFailed ? (
              <img src="/brand/icon.png" alt="" width={32} height={32} />
            ) : (
              <img
                className="pv-sidebar-wordmark"
                src={dark ? '/brand/logo-white.png' : '/brand/logo.png'}
                alt=""
                height={26}
                onError={() => {
                  setLogoFailed(true);
                }}
              />
            )}
          </button>
        </Tooltip>
        <button
          type="button"
          className="pv-sidebar-toggle"
          title="Collapse sidebar"
          aria-label="Collapse sidebar"
          onClick={() => {
            setMenuOpen(false);
            setCollapsed(true);
          }}
        >
          «
        </button>
      </div>
      <div className="pv-nav-list">
        {expandedSections(registry, allowed).map(({ section, views }) => (
          <div key={section ?? 'main'} className="pv-nav-section" role="group" aria-label={section ?? 'Main views'}>
            {section !== null && (
              <div className="pv-nav-heading" aria-hidden="true">
                {section}
              </div>
            )}
            {views.map((view) => navButton(view, true))}
          </div>
        ))}
      </div>
      <AccountMenu
        user={user}
        allowed={allowed}
        opened={menuOpen}
        onChange={setMenuOpen}
        navigate={navigate}
        onLogOut={onLogOut}
      />
    </nav>
  );
}
