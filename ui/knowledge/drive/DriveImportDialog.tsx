import '@mantine/core/styles/ModalBase.css';
import '@mantine/core/styles/Modal.css';
import '@mantine/core/styles/Overlay.css';
import { Modal } from '@mantine/core';
import { Fragment } from 'react';
import { SearchField } from '../../core/records/SearchField';
import { PrimaryButton } from '../knowledgeParts';
import type { DriveFile } from './api';
import { driveFileGlyph, driveSizeText, MAX_DRIVE_SELECTION, selectionFooter } from './driveRules';
import { type DriveBrowser, useDriveBrowser } from './useDriveBrowser';

const LOADING_BARS = [1, 2, 3, 4, 5];

function Breadcrumb({ browser }: { browser: DriveBrowser }) {
  const last = browser.path.length - 1;
  return (
    <nav aria-label="Drive folder path" className="pv-kn-drive-path">
      {browser.path.map((crumb, index) => (
        <Fragment key={crumb.id ?? 'root'}>
          {index > 0 && <span aria-hidden="true">/</span>}
          {index === last ? (
            <span aria-current="location">{crumb.name}</span>
          ) : (
            <button
              type="button"
              className="pv-kn-drive-crumb"
              onClick={() => {
                browser.cutTo(index);
              }}
            >
              {crumb.name}
            </button>
          )}
        </Fragment>
      ))}
    </nav>
  );
}

function FileRow({ file, browser }: { file: DriveFile; browser: DriveBrowser }) {
  if (file.isFolder) {
    return (
      <li>
        <button
          type="button"
          className="pv-kn-drive-row pv-kn-drive-folder"
          onClick={() => {
            browser.openFolder({ id: file.id, name: file.name });
          }}
        >
          <span aria-hidden="true">📁</span>
          <span className="pv-kn-drive-name">{file.name}</span>
          <span aria-hidden="true">›</span>
        </button>
      </li>
    );
  }
  const checked = browser.selected.includes(file.id);
  return (
    <li>
      <label className="pv-kn-drive-row">
        <input
          type="checkbox"
          aria-label={file.name}
          checked={checked}
          disabled={!checked && browser.selected.length >= MAX_DRIVE_SELECTION}
          onChange={() => {
            browser.toggle(file.id);
          }}
        />
        <span aria-hidden="true">{driveFileGlyph(file.mimeType)}</span>
        <span className="pv-kn-drive-name">{file.name}</span>
        <span className="pv-kn-drive-size">{driveSizeText(file.size)}</span>
      </label>
    </li>
  );
}

function FileList({ browser }: { browser: DriveBrowser }) {
  if (browser.loading) {
    return (
      <div className="pv-kn-drive-rows" role="status" aria-label="Loading Drive files">
        {LOADING_BARS.map((bar) => (
          <span key={bar} className="pv-kn-placeholder pv-kn-drive-bar" />
        ))}
      </div>
    );
  }
  if (browser.failure !== null) {
    return (
      <p className="pv-kn-failure" role="alert">
        {browser.failure}
      </p>
    );
  }
  if (browser.rows.length === 0) {
    return (
      <p className="pv-muted pv-kn-drive-empty">
        {browser.search !== '' ? 'No matching files.' : 'No importable files in this folder.'}
      </p>
    );
  }
  return (
    <>
      <ul className="pv-kn-drive-rows" aria-label="Drive files">
        {browser.rows.map((file) => (
          <FileRow key={file.id} file={file} browser={browser} />
        ))}
      </ul>
      {browser.hasMore && (
        <button
          type="button"
          className="pv-button pv-kn-drive-more"
          disabled={browser.loadingMore}
          onClick={browser.loadMore}
        >
          {browser.loadingMore ? 'Loading…' : 'Load more'}
        </button>
      )}
      {browser.moreFailure !== null && (
        <p className="pv-kn-failure" role="alert">
          {browser.moreFailure}
        </p>
      )}
    </>
  );
}

interface Props {
  chatbotId: string;
  opened: boolean;
  onClose: () => void;
  onImported: () => void;
}

export function DriveImportDialog({ chatbotId, opened, onClose, onImported }: Props) {
  const browser = useDriveBrowser(chatbotId, opened, onImported);
  const count = browser.selected.length;
  const close = () => {
    browser.reset();
    onClose();
  };

  return (
    <Modal opened={opened} onClose={close} title="Import from Google Drive" size="lg" centered>
      <div className="pv-kn-drive-dialog">
        <div className="pv-row pv-kn-drive-bar-top">
          <Breadcrumb browser={browser} />
          <span className="pv-spacer" />
          <SearchField
            label="Search Google Drive"
            placeholder="Search Drive…"
            value={browser.searchText}
            onChange={browser.setSearchText}
          />
        </div>
        <div className="pv-kn-drive-list">
          <FileList browser={browser} />
        </div>
        {browser.outcome !== null &&
          (browser.outcome.kind === 'imported' ? (
            <p className="pv-kn-drive-done" role="status">
              {browser.outcome.text}
            </p>
          ) : (
            <p className="pv-kn-failure" role="alert">
              {browser.outcome.text}
            </p>
          ))}
        <div className="pv-row pv-kn-drive-footer">
          <span className="pv-muted">{selectionFooter(count)}</span>
          <span className="pv-spacer" />
          <button type="button" className="pv-button" onClick={close}>
            {browser.done ? 'Done' : 'Cancel'}
          </button>
          <PrimaryButton disabled={count === 0 || browser.importing} onClick={browser.startImport}>
            {count > 0 ? `Import (${count})` : 'Import'}
          </PrimaryButton>
        </div>
      </div>
    </Modal>
  );
}
