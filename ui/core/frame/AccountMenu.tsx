import { Menu, UnstyledButton } from '@mantine/core';
import type { ViewId } from '../permissions/views';
import { displayName, roleLabel, type User } from '../session/user';
import { UserAvatar } from './UserAvatar';

interface AccountMenuProps {
  user: User;
  allowed: ReadonlySet<ViewId>;
  opened: boolean;
  onChange: (opened: boolean) => void;
  navigate: (view: ViewId) => void;
  onLogOut: () => void;
}

/** The expanded sidebar's account button and the menu that opens above it. */
export function AccountMenu({ user, allowed, opened, onChange, navigate, onLogOut }: AccountMenuProps) {
  const go = (view: ViewId) => () => {
    navigate(view);
  };
  return (
    <Menu
      opened={opened}
      onChange={onChange}
      position="top-start"
      width={216}
      withinPortal
      hideDetached={false}
      withInitialFocusPlaceholder={false}
    >
      <Menu.Target>
        {/* Named by what it shows (name and role), so speech and sight agree. */}
        <UnstyledButton className="pv-account-button">
          <UserAvatar user={user} size={34} />
          <span className="pv-account-text">
            <span className="pv-account-name">{displayName(user)}</span>
            <span className="pv-account-role">{roleLabel(user)}</span>
          </span>
          <span className="pv-account-caret" aria-hidden="true">
            ⌃
          </span>
        </UnstyledButton>
      </Menu.Target>
      {/* Mantine closes the menu before running an entry's handler. */}
      <Menu.Dropdown>
        <Menu.Item onClick={go('account')}>Account</Menu.Item>
        {allowed.has('team') && <Menu.Item onClick={go('team')}>Team</Menu.Item>}
        {allowed.has('billing') && <Menu.Item onClick={go('billing')}>Plans &amp; Billing</Menu.Item>}
        <Menu.Item onClick={go('support')}>Support</Menu.Item>
        <Menu.Divider role="separator" />
        <Menu.Item onClick={go('settings')}>Settings</Menu.Item>
        <Menu.Divider role="separator" />
        <Menu.Item className="pv-menu-danger" onClick={onLogOut}>
          Log out
        </Menu.Item>
      </Menu.Dropdown>
    </Menu>
  );
}
