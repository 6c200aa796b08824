import { useAnnouncer } from './announcer';

/**
 * The window's polite live region, visually hidden; mounted once by the app root before
 * anything is announced, since a region that appears together with its text is often not read.
 */
export function LiveRegion() {
  const announcements = useAnnouncer((state) => state.announcements);
  return (
    <div className="pv-sr-only" role="log" aria-live="polite" aria-label="Announcements">
      {announcements.map((entry) => (
        <p key={entry.id}>{entry.text}</p>
      ))}
    </div>
  );
}
