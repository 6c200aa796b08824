import '@mantine/core/styles/ModalBase.css';
import '@mantine/core/styles/Modal.css';
import '@mantine/core/styles/Overlay.css';
import { Menu, Modal } from '@mantine/core';
import { ViewOnlyTip } from '../knowledgeParts';
import type { DriveControlProps } from '../knowledgeSlots';
import { DriveGlyph } from './DriveGlyph';
import { DriveImportDialog } from './DriveImportDialog';
import { type DriveConnection, useDriveConnection } from './useDriveConnection';
import './drive.css';

function ConnectedMenu({ drive }: { drive: DriveConnection }) {
  return (
    // As in the account menu: no hiding when the kit measures the button as off screen, and no focus
    // placeholder inside the list, which would leave the menu holding something that is not an item.
    <Menu position="bottom-start" withinPortal={false} hideDetached={false} withInitialFocusPlaceholder={false}>
      <Menu.Target>
        <button type="button" className="pv-button pv-kn-drive-button">
          <DriveGlyph />
          Google Drive ▾
        </button>
      </Menu.Target>
      <Menu.Dropdown>
        <Menu.Item onClick={drive.openDialog}>Browse files…</Menu.Item>
        <Menu.Item disabled>{`Connected as ${drive.email ?? 'your account'}`}</Menu.Item>
        <Menu.Divider />
        <Menu.Item color="red" onClick={drive.askDisconnect}>
          Disconnect
        </Menu.Item>
      </Menu.Dropdown>
    </Menu>
  );
}

function ConnectionState({ drive }: { drive: DriveConnection }) {
  if (drive.connected) return <ConnectedMenu drive={drive} />;
  if (drive.waiting) {
    return (
      <span className="pv-kn-drive-waiting" role="status">
        <span className="pv-kn-pulse pv-kn-drive-pulse" aria-hidden="true" />
        <span>Finish Google sign-in in your browser…</span>
        <button type="button" className="pv-kn-drive-link" onClick={drive.cancelWaiting}>
          Cancel
        </button>
      </span>
    );
  }
  return (
    <button
      type="button"
      className="pv-button pv-kn-drive-button"
      disabled={drive.loading || drive.connecting}
      onClick={drive.connect}
    >
      <DriveGlyph />
      Connect Google Drive
    </button>
  );
}

/** Google Drive in the documents toolbar: connect, browse and import, or disconnect. */
export function DriveImportControl({ chatbotId, canAdd, onImported }: DriveControlProps) {
  const drive = useDriveConnection(chatbotId, canAdd);
  if (!canAdd) {
    return (
      <ViewOnlyTip blocked>
        <span className="pv-kn-drive-inert" tabIndex={0}>
          <DriveGlyph />
          Google Drive
        </span>
      </ViewOnlyTip>
    );
  }
  return (
    <span className="pv-kn-drive">
      <ConnectionState drive={drive} />
      {drive.failure !== null && (
        <span className="pv-kn-failure" role="alert">
          {drive.failure}
        </span>
      )}
      <DriveImportDialog
        chatbotId={chatbotId}
        opened={drive.dialogOpen}
        onClose={drive.closeDialog}
        onImported={onImported}
      />
      <Modal opened={drive.confirmOpen} onClose={drive.cancelDisconnect} title="Disconnect Google Drive" centered>
        <p className="pv-kn-question">
          Are you sure you want to disconnect your Google Drive? You can reconnect at any time.
        </p>
        <div className="pv-row pv-kn-dialog-actions">
          <button type="button" className="pv-button" onClick={drive.cancelDisconnect}>
            Cancel
          </button>
          <button
            type="button"
            className="pv-kn-danger"
            disabled={drive.disconnecting}
            onClick={drive.confirmDisconnect}
          >
            Disconnect
          </button>
        </div>
      </Modal>
    </span>
  );
}
