export type UserType = 'BUSINESS_OWNER' | 'SUPER_ADMIN' | 'ADMIN' | 'TEAM_MEMBER' | 'STAFF';

export type AdminPermissionKey =
  | 'chatbotCreation'
  | 'canDeleteChatbots'
  | 'chatLogs'
  | 'knowledgeBase'
  | 'configuration'
  | 'teamManagement'
  | 'billing'
  | 'voiceLine';

export interface ProfilePicture {
  cdnUrl?: string;
  url?: string;
}

/** The signed-in person, as "/auth/me" describes them. */
export interface User {
  id?: string;
  /** Usually one of `UserType`; other values fall back to `role` for display. */
  type?: string;
  role?: string;
  /** Absent (or null) grants an admin everything. */
  adminPermissions?: Partial<Record<AdminPermissionKey, boolean>> | null;
  firstName?: string;
  lastName?: string;
  name?: string;
  email?: string;
  phone?: { countryCode?: string; number?: string };
  /** Newest last. */
  profilePictures?: ProfilePicture[];
  profileImage?: string;
}

/** An empty text counts as missing, like an absent one. */
function filled(value: string | undefined): string | undefined {
  return value === '' ? undefined : value;
}

export function displayName(user: User): string {
  if (user.firstName) return `${user.firstName} ${user.lastName ?? ''}`.trim();
  return filled(user.name) ?? filled(user.email) ?? 'Account';
}

/** `missing` stands in for the first letter when neither the first name nor the e-mail gives one. */
export function initials(user: User, missing = '?'): string {
  const email = user.email ?? '';
  const first = filled(user.firstName?.charAt(0)) ?? filled(email.charAt(0)) ?? missing;
  const second = filled(user.lastName?.charAt(0)) ?? email.charAt(1);
  return (first + second).toUpperCase();
}

const IMAGE_EXTENSIONS = new Set(['avif', 'gif', 'jpeg', 'jpg', 'png', 'svg', 'webp']);

/**
 * Whether a stored picture address can go into an <img>: web addresses only,
 * and not a document that was uploaded by mistake. A last path segment without
 * an extension passes, as CDN addresses often have none.
 */
export function isUsableImageUrl(value: unknown): value is string {
  if (typeof value !== 'string' || !/^https?:\/\//i.test(value)) return false;
  let path: string;
  try {
    path = new URL(value).pathname;
  } catch {
    return false;
  }
  const last = path.slice(path.lastIndexOf('/') + 1);
  const dot = last.lastIndexOf('.');
  return dot < 0 || IMAGE_EXTENSIONS.has(last.slice(dot + 1).toLowerCase());
}

/** The newest usable picture, else the older single one; none means initials. */
export function userAvatarUrl(user: User): string | undefined {
  const pictures = user.profilePictures ?? [];
  for (let i = pictures.length - 1; i >= 0; i -= 1) {
    const picture = pictures[i];
    const candidate = filled(picture?.cdnUrl) ?? picture?.url;
    if (isUsableImageUrl(candidate)) return candidate;
  }
  return isUsableImageUrl(user.profileImage) ? user.profileImage : undefined;
}

const ROLE_LABELS: Record<string, string> = {
  BUSINESS_OWNER: 'Business Owner',
  SUPER_ADMIN: 'Super Admin',
  ADMIN: 'Admin',
  TEAM_MEMBER: 'Staff',
  STAFF: 'Staff',
};

export function roleLabel(user: User): string {
  return (user.type !== undefined ? ROLE_LABELS[user.type] : undefined) ?? filled(user.role) ?? 'Member';
}
