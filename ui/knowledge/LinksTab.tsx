import { useState } from 'react';
import { usePermissions } from '../core/permissions/usePermissions';
import { shortDate } from './documentList';
import { FailureLine, PrimaryButton, ShortListState } from './knowledgeParts';
import { type CrawlMode, crawlModeLine, crawlStatusLook } from './sourceRules';
import type { KnowledgeDrafts } from './useKnowledgeDrafts';
import { useCrawlJobs } from './useShortLists';

const MODES: readonly { mode: CrawlMode; label: string; description: string }[] = [
  { mode: 'smart', label: 'Smart', description: 'Auto-detect the best mode from the URL.' },
  { mode: 'full_website', label: 'Full website', description: 'Crawl all discoverable pages on the domain.' },
  { mode: 'web_page', label: 'Single page', description: 'Crawl only the URL you provide.' },
  { mode: 'youtube', label: 'YouTube', description: 'Extract the transcript from a video URL.' },
];

function ModeChoice({
  mode,
  onMode,
  disabled,
}: {
  mode: CrawlMode;
  onMode: (mode: CrawlMode) => void;
  disabled: boolean;
}) {
  return (
    <>
      <fieldset className="pv-kn-modes" disabled={disabled}>
        <legend>Training mode</legend>
        {MODES.map((choice) => (
          <label key={choice.mode} className="pv-kn-mode">
            <input
              type="radio"
              name="pv-kn-crawl-mode"
              value={choice.mode}
              checked={mode === choice.mode}
              onChange={() => {
                onMode(choice.mode);
              }}
            />
            <span>
              {choice.label}
              <small>{choice.description}</small>
            </span>
          </label>
        ))}
      </fieldset>
      <p className="pv-muted">
        Full-website crawls index every discoverable page and may take longer than a single page.
      </p>
    </>
  );
}

export function LinksTab({ chatbotId, drafts }: { chatbotId: string; drafts: KnowledgeDrafts }) {
  const canAdd = usePermissions().can('knowledgeBase', 'add');
  const [advanced, setAdvanced] = useState(false);
  const jobs = useCrawlJobs(chatbotId, () => {
    drafts.setUrl('');
  });
  const url = drafts.url.trim();
  const ready = url !== '' && canAdd && !jobs.saving;
  const start = () => {
    if (ready) jobs.add({ url, mode: drafts.mode });
  };
  const items = jobs.list.data ?? [];

  return (
    <>
      <div className="pv-records-card">
        <div className="pv-row">
          <input
            className="pv-kn-input pv-kn-url"
            type="url"
            aria-label="URL to crawl"
            placeholder="https://docs.example.com — crawl a website"
            value={drafts.url}
            onChange={(event) => {
              drafts.setUrl(event.currentTarget.value);
            }}
            onKeyDown={(event) => {
              if (event.key !== 'Enter') return;
              event.preventDefault();
              start();
            }}
          />
          <PrimaryButton disabled={!ready} onClick={start}>
            Start crawl
          </PrimaryButton>
        </div>
        <div className="pv-row">
          <button
            type="button"
            className="pv-link-button"
            aria-expanded={advanced}
            onClick={() => {
              setAdvanced((open) => !open);
            }}
          >
            Advanced options {advanced ? '▲' : '▼'}
          </button>
          <span className="pv-muted">{crawlModeLine(drafts.url, drafts.mode)}</span>
        </div>
        {advanced && <ModeChoice mode={drafts.mode} onMode={drafts.setMode} disabled={!canAdd} />}
        <FailureLine text={jobs.failure} />
      </div>
      <ShortListState
        loading={jobs.list.isPending}
        empty={jobs.list.isSuccess && items.length === 0}
        emptyText="No websites crawled yet — paste a URL above to train from web pages."
      />
      {items.length > 0 && (
        <table className="pv-table pv-kn-table">
          <thead>
            <tr>
              <th>Status</th>
              <th>Pages</th>
              <th>URL</th>
              <th>Added</th>
            </tr>
          </thead>
          <tbody>
            {items.map((job) => {
              const look = crawlStatusLook(job.status);
              return (
                <tr key={job.id}>
                  <td>
                    <span className="pv-kn-status">
                      <span className="pv-kn-dot" style={{ background: look.color }} aria-hidden="true" />
                      {look.label}
                    </span>
                  </td>
                  <td>{job.urlsCrawled ?? '–'}</td>
                  <td>
                    <span className="pv-kn-line pv-kn-job-url" title={job.url}>
                      {job.url}
                    </span>
                  </td>
                  <td>{shortDate(job.createdAt)}</td>
                </tr>
              );
            })}
          </tbody>
        </table>
      )}
    </>
  );
}
