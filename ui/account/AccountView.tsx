import './account.css';
import { Button } from '@mantine/core';
import { useFeatureUsage } from '../core/featureUsage/useFeatureUsage';
import type { FrameViewProps } from '../core/frame/viewRegistry';
import { useSessionStore } from '../core/session/sessionStore';
import type { User } from '../core/session/user';
import { ApiKeysCard } from './ApiKeysCard';
import { CodeDialog } from './CodeDialog';
import { DeleteAccountCard } from './DeleteAccountCard';
import { ProfileCard } from './ProfileCard';
import { accountAccess } from './profileForm';
import { useAccountDeletion } from './useAccountDeletion';
import { useApiKeys } from './useApiKeys';
import { useProfileEditor } from './useProfileEditor';
import { PlanTile, UsageTile } from './UsageTiles';
import { usageTiles } from './usageTiles';

function Tiles({ onBilling }: { onBilling: () => void }) {
  const usage = useFeatureUsage();
  // A failed request hides the allowances; the plan tile stays.
  const tiles = usage.isSuccess ? usageTiles(usage.data) : [];
  return (
    <div className="pv-acc-tiles">
      {tiles.map((tile) => (
        <UsageTile key={tile.caption} tile={tile} />
      ))}
      <PlanTile onBilling={onBilling} />
    </div>
  );
}

/** Mounted only where keys are offered, so the keys and the bot list load only then. */
function KeysSection() {
  return <ApiKeysCard keys={useApiKeys()} />;
}

function Account({ user, navigate }: { user: User; navigate: FrameViewProps['navigate'] }) {
  const editor = useProfileEditor(user);
  const deletion = useAccountDeletion();
  const access = accountAccess(user);
  return (
    <div className="pv-acc-page">
      <div className="pv-acc-column">
        <header className="pv-acc-head">
          <div>
            <h1 className="pv-acc-title">Account</h1>
            <p className="pv-acc-muted">Manage your profile, keys and subscription.</p>
          </div>
          {access.business && (
            <Button
              variant="default"
              onClick={() => {
                navigate('team');
              }}
            >
              Manage Users
            </Button>
          )}
        </header>
        {access.business && (
          <Tiles
            onBilling={() => {
              navigate('billing');
            }}
          />
        )}
        <ProfileCard user={user} editor={editor} />
        {access.apiKeys && <KeysSection />}
        <DeleteAccountCard deletion={deletion} />
      </div>
      <CodeDialog code={editor.code} />
    </div>
  );
}

/** The signed-in person's profile, allowances, API keys and account deletion. */
export default function AccountView({ navigate }: FrameViewProps) {
  const user = useSessionStore((s) => s.user);
  if (!user) return null;
  return <Account user={user} navigate={navigate} />;
}
