import { Modal } from '@mantine/core';
import { useContext, useRef } from 'react';
import { usePermissions } from '../core/permissions/usePermissions';
import { ViewOnlyBanner } from '../core/permissions/ViewOnlyBanner';
import { SearchField } from '../core/records/SearchField';
import { SelectField } from '../core/records/SelectField';
import { DocumentStatsStrip } from './DocumentStatsStrip';
import { DocumentsTable } from './DocumentsTable';
import {
  ACCEPTED_DOCUMENT_TYPES,
  deleteQuestion,
  DOCUMENT_PAGE_SIZES,
  DOCUMENT_STATUS_FILTERS,
  type DocumentFooter,
} from './documentList';
import { FailureLine, PrimaryButton, ViewOnlyTip } from './knowledgeParts';
import { KnowledgeSlotsContext } from './knowledgeSlots';
import { type UploadProgress, uploadProgressText } from './uploadQueue';
import { useDocumentsTab } from './useDocumentsTab';
import { useDocumentUpload } from './useDocumentUpload';
import { useFileDrop } from './useFileDrop';
import { HiddenFilePicker } from './HiddenFilePicker';

function UploadStatus({ progress }: { progress: UploadProgress }) {
  return (
    <div className="pv-kn-upload" role="status">
      <span>{uploadProgressText(progress)}</span>
      <div
        className="pv-kn-bar"
        role="progressbar"
        aria-label="Upload progress"
        aria-valuemin={0}
        aria-valuemax={progress.count}
        aria-valuenow={progress.position - 1}
      >
        <div style={{ width: `${((progress.position - 1) / progress.count) * 100}%` }} />
      </div>
    </div>
  );
}

function Pager({
  footer,
  page,
  limit,
  onPage,
  onLimit,
}: {
  footer: DocumentFooter;
  page: number;
  limit: number;
  onPage: (page: number) => void;
  onLimit: (limit: number) => void;
}) {
  return (
    <div className="pv-row pv-kn-footer">
      <span className="pv-muted">{footer.countText}</span>
      <span className="pv-spacer" />
      <SelectField
        label="Rows per page"
        value={String(limit)}
        onChange={(value) => {
          onLimit(Number(value));
        }}
        options={DOCUMENT_PAGE_SIZES.map((size) => ({ value: String(size), label: `${size} / page` }))}
      />
      <button
        type="button"
        className="pv-button"
        aria-label="Previous page"
        disabled={!footer.canGoBack}
        onClick={() => {
          onPage(page - 1);
        }}
      >
        ‹
      </button>
      <span className="pv-muted">{`${page} / ${footer.pages}`}</span>
      <button
        type="button"
        className="pv-button"
        aria-label="Next page"
        disabled={!footer.canGoOn}
        onClick={() => {
          onPage(page + 1);
        }}
      >
        ›
      </button>
    </div>
  );
}

export function DocumentsTab({ chatbotId }: { chatbotId: string }) {
  const permissions = usePermissions();
  const canAdd = permissions.can('knowledgeBase', 'add');
  const canDelete = permissions.can('knowledgeBase', 'delete');
  const tab = useDocumentsTab(chatbotId);
  const uploads = useDocumentUpload(chatbotId, tab.setFailure);
  const picker = useRef<HTMLInputElement>(null);
  const drop = useFileDrop(canAdd && !uploads.uploading, (files) => void uploads.upload(files));
  const selected = tab.checked.size;
  const { DriveControl } = useContext(KnowledgeSlotsContext);

  return (
    <div className="pv-kn-documents" {...drop.handlers}>
      {!canAdd && !canDelete && <ViewOnlyBanner phrase="add or remove training sources" />}
      <DocumentStatsStrip stats={tab.stats} />

      <div className="pv-row pv-kn-toolbar">
        {selected === 0 ? (
          <>
            <ViewOnlyTip blocked={!canAdd}>
              <PrimaryButton
                disabled={!canAdd || uploads.uploading}
                onClick={() => {
                  picker.current?.click();
                }}
              >
                ⤒ Upload
              </PrimaryButton>
            </ViewOnlyTip>
            <HiddenFilePicker
              inputRef={picker}
              accept={ACCEPTED_DOCUMENT_TYPES}
              testId="document-picker"
              onFiles={(files) => {
                void uploads.upload(files);
              }}
            />
            {DriveControl !== undefined && (
              <DriveControl chatbotId={chatbotId} canAdd={canAdd} onImported={tab.refresh} />
            )}
            <span className="pv-muted">or drop files anywhere · PDF, DOCX, XLSX, CSV, TXT, MD</span>
            <span className="pv-spacer" />
            <SelectField label="Status" value={tab.status} onChange={tab.setStatus} options={DOCUMENT_STATUS_FILTERS} />
            <SearchField
              label="Search documents"
              placeholder="Search documents…"
              value={tab.searchText}
              onChange={tab.setSearchText}
            />
          </>
        ) : (
          <>
            <strong>{`${selected} selected`}</strong>
            <button
              type="button"
              className="pv-button"
              data-variant="danger"
              disabled={!canDelete}
              onClick={() => {
                tab.setDeleteOpen(true);
              }}
            >
              Delete
            </button>
            <button
              type="button"
              className="pv-button"
              onClick={() => {
                tab.setChecked(new Set());
              }}
            >
              Clear selection
            </button>
          </>
        )}
      </div>

      {uploads.progress !== null && <UploadStatus progress={uploads.progress} />}
      <FailureLine text={tab.failure} />

      <section className="pv-records-card">
        <DocumentsTable
          rows={tab.rows}
          loading={tab.loading}
          emptyText={
            tab.filtered
              ? 'No documents match the current filter.'
              : 'No documents yet — click Upload or drop files here.'
          }
          sort={tab.sort}
          onSort={tab.sortBy}
          checked={tab.checked}
          onChecked={tab.setChecked}
          onOpen={tab.open}
        />
        <Pager footer={tab.footer} page={tab.page} limit={tab.limit} onPage={tab.setPage} onLimit={tab.setLimit} />
      </section>

      {drop.over && (
        <div className="pv-kn-drop" aria-hidden="true">
          Drop files to upload
        </div>
      )}

      <Modal
        opened={tab.deleteOpen}
        onClose={() => {
          tab.setDeleteOpen(false);
        }}
        title="Delete documents"
        centered
      >
        <p className="pv-kn-question">{deleteQuestion(selected)}</p>
        <div className="pv-row pv-kn-dialog-actions">
          <button
            type="button"
            className="pv-button"
            onClick={() => {
              tab.setDeleteOpen(false);
            }}
          >
            Cancel
          </button>
          <button type="button" className="pv-kn-danger" disabled={tab.deleting} onClick={tab.confirmDelete}>
            {tab.deleting ? 'Deleting…' : 'Delete'}
          </button>
        </div>
      </Modal>
    </div>
  );
}
