import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { useSessionStore } from '../core/session/sessionStore';
import { renderWithClient } from '../test/renderWithClient';
import { listenDuringTests, server } from '../test/server';
import KnowledgeLibraryView from './KnowledgeLibraryView';
import { ACME, apiUrl, jsonBody, signInOwnerWithBots } from './testFixtures';

listenDuringTests();
signInOwnerWithBots();

const doc = (n: number) => ({
  id: `doc-${n}`,
  fileName: `handbook-${n}.pdf`,
  mimeType: 'application/pdf',
  status: 'COMPLETED',
  charCount: 12000 + n,
  fileSize: 2048,
  uploadedAt: '2026-12-04T12:00:00',
});

/** Serves a pool of documents page by page (search narrows it) and records every list query. */
function serveDocuments(pool = Array.from({ length: 30 }, (_, i) => doc(i + 1))) {
  const queries: URLSearchParams[] = [];
  server.use(
    http.get(apiUrl('/crawl/analytics'), () =>
      HttpResponse.json({ data: { documentFileCount: { count: pool.length }, fileStats: { indexed: pool.length } } }),
    ),
    http.get(apiUrl('/crawl/documents'), ({ request }) => {
      const query = new URL(request.url).searchParams;
      queries.push(query);
      const search = query.get('search') ?? '';
      const matching = pool.filter((d) => d.fileName.includes(search));
      const page = Number(query.get('page'));
      const limit = Number(query.get('limit'));
      return HttpResponse.json({
        data: {
          documents: matching.slice((page - 1) * limit, page * limit),
          pagination: { total: matching.length, totalPages: Math.ceil(matching.length / limit) },
        },
      });
    }),
  );
  return queries;
}

async function showDocuments() {
  renderWithClient(<KnowledgeLibraryView />);
  const user = userEvent.setup({ delay: null });
  expect(await screen.findByText('handbook-1.pdf')).toBeInTheDocument();
  return user;
}

describe('documents tab', () => {
  it('keeps checks across pages while the head box changes only the page shown', async () => {
    const queries = serveDocuments();
    const user = await showDocuments();
    expect(screen.getByText('Training sources for Acme Support — upload files and review processing.')).toBeVisible();
    expect(screen.getByText('1–25 of 30')).toBeInTheDocument();
    expect(queries[0]?.get('sortBy')).toBe('createdAt');
    expect(queries[0]?.get('sortOrder')).toBe('desc');

    await user.click(screen.getByRole('checkbox', { name: 'Select all documents' }));
    expect(screen.getByText('25 selected')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Clear selection' }));
    await user.click(screen.getByRole('checkbox', { name: 'Select handbook-2.pdf' }));
    await user.click(screen.getByRole('button', { name: 'Next page' }));
    expect(await screen.findByText('26–30 of 30')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Next page' })).toBeDisabled();
    await user.click(screen.getByRole('checkbox', { name: 'Select all documents' }));
    expect(screen.getByText('6 selected')).toBeInTheDocument();
    // Clearing the head box of page 2 leaves page 1's check alone.
    await user.click(screen.getByRole('checkbox', { name: 'Select all documents' }));
    expect(screen.getByText('1 selected')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Previous page' }));
    expect(await screen.findByRole('checkbox', { name: 'Select handbook-2.pdf' })).toBeChecked();
  }, 30_000);

  it('sorts by a header, flips it on a second click and goes back to page 1', async () => {
    const queries = serveDocuments();
    const user = await showDocuments();
    await user.click(screen.getByRole('button', { name: 'Next page' }));
    await screen.findByText('26–30 of 30');
    await user.click(screen.getByRole('button', { name: 'Name' }));
    await screen.findByText('1–25 of 30');
    await user.click(screen.getByRole('button', { name: 'Name' }));
    await waitFor(() => {
      expect(queries.at(-1)?.get('sortOrder')).toBe('asc');
    });
    expect(queries.slice(-2).map((q) => [q.get('sortBy'), q.get('sortOrder'), q.get('page')])).toEqual([
      ['fileName', 'desc', '1'],
      ['fileName', 'asc', '1'],
    ]);
    expect(screen.getByRole('columnheader', { name: /Name/ })).toHaveAttribute('aria-sort', 'ascending');
  }, 30_000);

  it('deletes the checked documents with the applied search, and says so when it fails', async () => {
    const queries = serveDocuments();
    const bodies: unknown[] = [];
    let refuse = false;
    server.use(
      http.delete(apiUrl('/crawl/documents'), async ({ request }) => {
        bodies.push(await jsonBody(request));
        return refuse
          ? HttpResponse.json({ message: 'Documents are locked' }, { status: 409 })
          : HttpResponse.json({ data: {} });
      }),
    );
    const user = await showDocuments();
    await user.type(screen.getByLabelText('Search documents'), ' handbook-1 ');
    await waitFor(() => {
      expect(queries.at(-1)?.get('search')).toBe('handbook-1');
    });
    await user.click(await screen.findByRole('checkbox', { name: 'Select handbook-12.pdf' }));
    await user.click(screen.getByRole('checkbox', { name: 'Select handbook-1.pdf' }));
    await user.click(screen.getByRole('button', { name: 'Delete' }));
    const dialog = await screen.findByRole('dialog', { name: 'Delete documents' });
    expect(
      within(dialog).getByText('Delete 2 documents? The agent will stop citing them. This cannot be undone.'),
    ).toBeInTheDocument();
    await user.click(within(dialog).getByRole('button', { name: 'Delete' }));
    await waitFor(() => {
      expect(bodies).toHaveLength(1);
    });
    await waitFor(() => {
      expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    });
    expect(screen.queryByText(/selected/)).not.toBeInTheDocument();
    expect(bodies[0]).toEqual({
      chatbotId: ACME.id,
      jobIds: ['doc-12', 'doc-1'],
      excludeIds: [],
      isSelectAll: false,
      search: 'handbook-1',
    });

    refuse = true;
    await user.click(screen.getByRole('checkbox', { name: 'Select handbook-1.pdf' }));
    await user.click(screen.getByRole('button', { name: 'Delete' }));
    await user.click(within(await screen.findByRole('dialog')).getByRole('button', { name: 'Delete' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('Documents are locked');
    await waitFor(() => {
      expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    });
    expect(screen.getByText('1 selected')).toBeInTheDocument();
  }, 30_000);

  it('shows upload progress, stops at the first refusal and names the file', async () => {
    serveDocuments();
    // jsdom's files lose their names on the way out, so the second request stands for b.docx.
    let requests = 0;
    let release: (value: undefined) => void = () => undefined;
    const firstHeld = new Promise<undefined>((resolve) => {
      release = resolve;
    });
    server.use(
      http.post(apiUrl('/documents/upload'), async () => {
        requests += 1;
        if (requests === 1) await firstHeld;
        return requests === 2
          ? HttpResponse.json({ message: 'File too large' }, { status: 413 })
          : HttpResponse.json({ data: {} });
      }),
    );
    const user = await showDocuments();
    const files = ['a.pdf', 'b.docx', 'c.csv'].map((name) => new File(['text'], name));
    await user.upload(screen.getByTestId('document-picker'), files);
    expect(await screen.findByText('Uploading 1 of 3 — a.pdf…')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: '⤒ Upload' })).toBeDisabled();
    release(undefined);
    expect(await screen.findByRole('alert')).toHaveTextContent(
      'File too large — b.docx was not uploaded, nor the 1 file after it.',
    );
    expect(requests).toBe(2);
    expect(screen.getByRole('button', { name: '⤒ Upload' })).toBeEnabled();
  }, 30_000);

  it('shows view-only access and turns adding and deleting off for a member without those rights', async () => {
    serveDocuments();
    useSessionStore.setState({ user: { type: 'TEAM_MEMBER', email: 'member@example.com' } });
    server.use(
      http.get(apiUrl('/chatbot/assigned'), () =>
        HttpResponse.json({ data: { items: [{ id: ACME.id, permissions: { knowledgeBase: { view: true } } }] } }),
      ),
    );
    const user = await showDocuments();
    expect(screen.getByRole('note')).toHaveTextContent('add or remove training sources');
    expect(screen.getByRole('button', { name: '⤒ Upload' })).toBeDisabled();
    await user.click(screen.getByRole('checkbox', { name: 'Select handbook-1.pdf' }));
    expect(screen.getByRole('button', { name: 'Delete' })).toBeDisabled();
  }, 30_000);
});
