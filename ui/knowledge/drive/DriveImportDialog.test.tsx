import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { describe, expect, it, vi } from 'vitest';
import { renderWithClient } from '../../test/renderWithClient';
import { listenDuringTests, server } from '../../test/server';
import { ACME, apiUrl, jsonBody } from '../testFixtures';
import type { DriveFile } from './api';
import { DriveImportDialog } from './DriveImportDialog';

listenDuringTests();

const sheet = (n: number, size: number | string = 4096): DriveFile => ({
  id: `sheet-${n}`,
  name: `Sheet ${n}.csv`,
  mimeType: 'text/csv',
  isFolder: false,
  size,
});
const folder = (id: string, name: string): DriveFile => ({
  id,
  name,
  mimeType: 'application/vnd.google-apps.folder',
  isFolder: true,
});

/**
 * A Drive of folders by id ("root" the top) where a search looks through every folder,
 * paged by the token "page-2"; records every listing query.
 */
function serveDrive(folders: Record<string, DriveFile[]>, pageSize = 50) {
  const queries: URLSearchParams[] = [];
  server.use(
    http.get(apiUrl('/google-drive/files'), ({ request }) => {
      const query = new URL(request.url).searchParams;
      queries.push(query);
      const search = query.get('query');
      const all =
        search === null
          ? (folders[query.get('folderId') ?? 'root'] ?? [])
          : Object.values(folders)
              .flat()
              .filter((file) => file.name.includes(search));
      const start = query.get('pageToken') === 'page-2' ? pageSize : 0;
      const files = all.slice(start, start + pageSize);
      return HttpResponse.json(start + pageSize < all.length ? { files, nextPageToken: 'page-2' } : { files });
    }),
  );
  return queries;
}

function showDialog() {
  const onImported = vi.fn();
  const onClose = vi.fn();
  const view = renderWithClient(
    <DriveImportDialog chatbotId={ACME.id} opened onClose={onClose} onImported={onImported} />,
  );
  return { ...view, onImported, onClose, user: userEvent.setup({ delay: null }) };
}

describe('drive import dialog', () => {
  it('lists importable files with their sizes and takes at most ten', async () => {
    serveDrive({
      root: [
        ...Array.from({ length: 12 }, (_, i) => sheet(i + 1)),
        { id: 'notes', name: 'Notes.txt', mimeType: 'text/plain', isFolder: false, size: '2048' },
        { id: 'photo', name: 'Photo.jpg', mimeType: 'image/jpeg', isFolder: false, size: 10 },
      ],
    });
    const { user } = showDialog();
    expect(await screen.findByText('Notes.txt')).toBeInTheDocument();
    expect(within(screen.getByText('Notes.txt').closest('label') as HTMLElement).getByText('2 KB')).toBeVisible();
    expect(screen.queryByText('Photo.jpg')).not.toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Import' })).toBeDisabled();

    for (let n = 1; n <= 10; n += 1) await user.click(screen.getByRole('checkbox', { name: `Sheet ${n}.csv` }));
    expect(screen.getByText('10 of 10 selected')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Import (10)' })).toBeEnabled();
    expect(screen.getByRole('checkbox', { name: 'Sheet 11.csv' })).toBeDisabled();
    expect(screen.getByRole('checkbox', { name: 'Notes.txt' })).toBeDisabled();
    expect(screen.getByRole('checkbox', { name: 'Sheet 3.csv' })).toBeEnabled();

    await user.click(screen.getByRole('checkbox', { name: 'Sheet 3.csv' }));
    expect(screen.getByText('9 of 10 selected')).toBeInTheDocument();
    await user.click(screen.getByRole('checkbox', { name: 'Sheet 11.csv' }));
    expect(screen.getByRole('checkbox', { name: 'Sheet 11.csv' })).toBeChecked();
    expect(screen.getByRole('checkbox', { name: 'Sheet 12.csv' })).toBeDisabled();
  });

  it('loads further pages on request and starts again in another folder', async () => {
    const queries = serveDrive({
      root: [folder('f-archive', 'Archive'), ...Array.from({ length: 59 }, (_, i) => sheet(i + 1))],
      'f-archive': [folder('f-2025', '2025')],
      'f-2025': [],
    });
    const { user } = showDialog();
    expect(await screen.findByText('Sheet 49.csv')).toBeInTheDocument();
    expect(screen.queryByText('Sheet 50.csv')).not.toBeInTheDocument();
    expect(queries[0]?.get('pageSize')).toBe('50');
    expect(queries[0]?.has('folderId')).toBe(false);

    await user.click(screen.getByRole('button', { name: 'Load more' }));
    expect(await screen.findByText('Sheet 59.csv')).toBeInTheDocument();
    expect(screen.getByText('Sheet 1.csv')).toBeInTheDocument();
    expect(queries[1]?.get('pageToken')).toBe('page-2');
    expect(screen.queryByRole('button', { name: 'Load more' })).not.toBeInTheDocument();

    await user.click(screen.getByRole('button', { name: /Archive/ }));
    await user.click(await screen.findByRole('button', { name: /2025/ }));
    expect(await screen.findByText('No importable files in this folder.')).toBeInTheDocument();
    const path = screen.getByRole('navigation', { name: 'Drive folder path' });
    expect(path).toHaveTextContent('My Drive/Archive/2025');

    await user.click(within(path).getByRole('button', { name: 'My Drive' }));
    expect(screen.getByRole('navigation', { name: 'Drive folder path' })).toHaveTextContent(/^My Drive$/);
    // The root's pages were dropped on leaving: only the first one is back.
    expect(await screen.findByText('Sheet 49.csv')).toBeInTheDocument();
    expect(screen.queryByText('Sheet 59.csv')).not.toBeInTheDocument();
    expect(queries.at(-1)?.has('folderId')).toBe(false);
    expect(queries.at(-1)?.has('pageToken')).toBe(false);
  });

  it.each([
    {
      answer: {
        imported: 0,
        failed: 2,
        results: [
          { fileId: 'sheet-1', error: 'Owner turned off downloads' },
          { fileId: 'sheet-2', error: 'Other' },
        ],
      },
      line: 'Owner turned off downloads',
      kept: true,
    },
    {
      answer: { imported: 1, failed: 1, results: [{ fileId: 'sheet-1' }, { fileId: 'sheet-2', error: 'Other' }] },
      line: 'Imported 1 file, 1 failed.',
      kept: false,
    },
  ])('reports an import: $line', async ({ answer, line, kept }) => {
    serveDrive({ root: [sheet(1), sheet(2)] });
    const sent: unknown[] = [];
    server.use(
      http.post(apiUrl('/google-drive/import'), async ({ request }) => {
        sent.push(await jsonBody(request));
        return HttpResponse.json(answer);
      }),
    );
    const { user, onImported } = showDialog();
    await user.click(await screen.findByRole('checkbox', { name: 'Sheet 1.csv' }));
    await user.click(screen.getByRole('checkbox', { name: 'Sheet 2.csv' }));
    await user.click(screen.getByRole('button', { name: 'Import (2)' }));

    expect(await screen.findByText(line)).toBeInTheDocument();
    expect(sent).toEqual([{ chatbotId: ACME.id, fileIds: ['sheet-1', 'sheet-2'] }]);
    expect(screen.getByRole('checkbox', { name: 'Sheet 1.csv' }).matches(':checked')).toBe(kept);
    expect(screen.getByText(kept ? '2 of 10 selected' : '0 of 10 selected')).toBeInTheDocument();
    expect(onImported).toHaveBeenCalledTimes(kept ? 0 : 1);
    expect(screen.getByRole('button', { name: kept ? 'Cancel' : 'Done' })).toBeInTheDocument();
  });

  it('searches after typing settles and forgets everything on closing', async () => {
    const queries = serveDrive({ root: [sheet(1)] });
    const { user, onClose } = showDialog();
    await user.click(await screen.findByRole('checkbox', { name: 'Sheet 1.csv' }));
    await user.type(screen.getByRole('searchbox', { name: 'Search Google Drive' }), '  zebra ');
    expect(await screen.findByText('No matching files.')).toBeInTheDocument();
    expect(queries.at(-1)?.get('query')).toBe('zebra');
    expect(queries.filter((query) => query.has('query'))).toHaveLength(1);

    await user.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(onClose).toHaveBeenCalled();
    expect(screen.getByRole('searchbox', { name: 'Search Google Drive' })).toHaveValue('');
    await waitFor(() => {
      expect(screen.getByRole('checkbox', { name: 'Sheet 1.csv' })).not.toBeChecked();
    });
  });

  it('shows why the first page or a further one failed, keeping the rows already shown', async () => {
    const refusal = (message: string) => HttpResponse.json({ message, statusCode: 400 }, { status: 400 });
    server.use(http.get(apiUrl('/google-drive/files'), () => refusal('Google Drive is not connected')));
    const first = showDialog();
    expect(await screen.findByRole('alert')).toHaveTextContent('Google Drive is not connected');
    first.unmount();

    server.use(
      http.get(apiUrl('/google-drive/files'), ({ request }) =>
        new URL(request.url).searchParams.has('pageToken')
          ? refusal('Invalid page token')
          : HttpResponse.json({ files: [sheet(1)], nextPageToken: 'page-2' }),
      ),
    );
    const { user } = showDialog();
    await user.click(await screen.findByRole('button', { name: 'Load more' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('Invalid page token');
    expect(screen.getByText('Sheet 1.csv')).toBeInTheDocument();
  });
});
