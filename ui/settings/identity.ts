import type { User } from '../core/session/user';

const BADGES: Record<string, string> = {
  SUPER_ADMIN: 'ADMIN',
  ADMIN: 'ADMIN',
  BUSINESS_OWNER: 'OWNER',
  TEAM_MEMBER: 'MEMBER',
};

/** The badge beside the name: from `role`, else `type`; none when both are empty. */
export function roleBadge(user: User): string | null {
  const role = user.role?.trim() ?? '';
  const value = role !== '' ? role : (user.type?.trim() ?? '');
  if (value === '') return null;
  return BADGES[value] ?? value.toUpperCase().replaceAll('_', ' ');
}

/** The name as the settings card shows it: name, else first and last, else the e-mail. */
export function settingsDisplayName(user: User): string {
  const name = user.name?.trim();
  if (name) return name;
  const full = `${user.firstName ?? ''} ${user.lastName ?? ''}`.trim();
  return full || (user.email ?? '');
}

/** Two letters: of the first two words, else the first two of the only word (or the e-mail), else "?". */
export function settingsInitials(user: User): string {
  const words = settingsDisplayName(user).split(/\s+/).filter(Boolean);
  if (words.length >= 2) return `${words[0]?.charAt(0) ?? ''}${words[1]?.charAt(0) ?? ''}`.toUpperCase();
  const only = words[0] ?? user.email ?? '';
  return (only.slice(0, 2) || '?').toUpperCase();
}
