/** The amber strip shown over a view the user may read but not change. */
export function ViewOnlyBanner({ phrase = 'make changes here' }: { phrase?: string }) {
  return (
    <div className="pv-viewonly" role="note">
      <span aria-hidden="true">🔒</span> <strong>View-only access</strong>
      {` — you don’t have permission to ${phrase}. Contact the account owner to request access.`}
    </div>
  );
}
