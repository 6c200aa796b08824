/**
 * The footer under the settings: the program's version and how it is updated.
 * A build for a system package manager says where its updates come from
 * instead of offering a check it does not make.
 */
export function VersionLine({ version, selfUpdate }: { version: string; selfUpdate: boolean }) {
  return (
    <footer className="pv-set-footer">
      <img src="/brand/icon.png" alt="" width={18} height={18} />
      <span>{`palvinor for Windows · v${version} ·`}</span>
      {selfUpdate ? (
        <button type="button" className="pv-set-link" title="Automatic update checks aren't available in this build">
          Check for updates
        </button>
      ) : (
        <span>Updates come from your package manager.</span>
      )}
    </footer>
  );
}
