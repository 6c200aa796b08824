import { screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { expect, it } from 'vitest';
import { renderWithClient } from '../test/renderWithClient';
import { listenDuringTests, server } from '../test/server';
import KnowledgeLibraryView from './KnowledgeLibraryView';
import { ACME, apiUrl, jsonBody, signInOwnerWithBots } from './testFixtures';

listenDuringTests();
signInOwnerWithBots();

it('starts a crawl in the chosen mode with Enter, lists the job, and keeps the address when it fails', async () => {
  const jobs: { id: string; url: string; status?: string; urlsCrawled?: number }[] = [];
  const sent: unknown[] = [];
  let refuse = false;
  server.use(
    http.get(apiUrl('/crawl/jobs'), () => HttpResponse.json({ data: { crawlJobs: jobs } })),
    http.post(apiUrl('/crawl/jobs'), async ({ request }) => {
      const body = (await jsonBody(request)) as { url: string };
      sent.push(body);
      if (refuse) return HttpResponse.json({ message: 'Crawl limit reached for this plan' }, { status: 403 });
      jobs.push({ id: `j${jobs.length}`, url: body.url, status: 'PENDING' });
      return HttpResponse.json({ data: {} });
    }),
  );
  renderWithClient(<KnowledgeLibraryView />);
  const user = userEvent.setup({ delay: null });
  await user.click(await screen.findByRole('tab', { name: /Links/ }));
  expect(
    await screen.findByText('No websites crawled yet — paste a URL above to train from web pages.'),
  ).toBeInTheDocument();
  expect(screen.getByRole('button', { name: 'Start crawl' })).toBeDisabled();

  const field = screen.getByRole('textbox', { name: 'URL to crawl' });
  await user.type(field, ' https://docs.example.com/start ');
  expect(screen.getByText('Mode: Smart mode: Single page')).toBeInTheDocument();
  await user.click(screen.getByRole('button', { name: /Advanced options/ }));
  await user.click(screen.getByRole('radio', { name: /Full website/ }));
  expect(screen.getByText('Mode: Full website')).toBeInTheDocument();
  await user.type(field, '{Enter}');
  expect(await screen.findByText('https://docs.example.com/start')).toBeInTheDocument();
  expect(screen.getByText('Pending')).toBeInTheDocument();
  expect(sent).toEqual([
    { chatbotId: ACME.id, url: 'https://docs.example.com/start', maxDepth: -1, pageType: 'html', jobType: 'CRAWL' },
  ]);
  expect(field).toHaveValue('');

  refuse = true;
  await user.type(field, 'youtu.be/abc');
  await user.click(screen.getByRole('button', { name: 'Start crawl' }));
  expect(await screen.findByRole('alert')).toHaveTextContent('Crawl limit reached for this plan');
  expect(field).toHaveValue('youtu.be/abc');
}, 30_000);
