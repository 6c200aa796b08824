import { botAvatarColor, botInitials } from '../core/chatbots/avatar';
import { useSessionStore } from '../core/session/sessionStore';
import { userAvatarUrl } from '../core/session/user';

interface Props {
  email: string;
  name: string;
  /** The row's position, for its colour. */
  position: number;
  owner?: boolean;
}

/** The signed-in user's own picture on their own row; everyone else's initials. */
export function PersonAvatar({ email, name, position, owner = false }: Props) {
  const user = useSessionStore((state) => state.user);
  const picture = user !== null && user.email?.toLowerCase() === email.toLowerCase() ? userAvatarUrl(user) : undefined;
  const className = owner ? 'pv-team-avatar pv-team-avatar-owner' : 'pv-team-avatar';
  if (picture !== undefined) return <img className={className} src={picture} alt="" />;
  return (
    <span
      className={className}
      aria-hidden="true"
      style={owner ? undefined : { backgroundColor: botAvatarColor(position) }}
    >
      {botInitials(name)}
    </span>
  );
}
