import { useState } from 'react';
import { initials, type User, userAvatarUrl } from '../session/user';

/** The user's picture, or their initials when there is none or it fails to load. */
export function UserAvatar({
  user,
  size = 32,
  missingInitial,
}: {
  user: User;
  size?: number;
  /** Stands in for a first letter that neither the first name nor the e-mail gives. */
  missingInitial?: string;
}) {
  const url = userAvatarUrl(user);
  const [failed, setFailed] = useState<string | undefined>(undefined);
  const style = { width: size, height: size, fontSize: Math.round(size * 0.4) };
  if (url !== undefined && failed !== url) {
    return (
      <img
        className="pv-avatar"
        style={style}
        src={url}
        alt=""
        onError={() => {
          setFailed(url);
        }}
      />
    );
  }
  return (
    <span className="pv-avatar pv-avatar-initials" style={style} aria-hidden="true">
      {initials(user, missingInitial)}
    </span>
  );
}
