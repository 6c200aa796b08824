import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { expect, it } from 'vitest';
import { useSessionStore } from '../../core/session/sessionStore';
import { renderWithClient } from '../../test/renderWithClient';
import { listenDuringTests, server } from '../../test/server';
import { knowledgeKeys } from '../api';
import { ACME, apiUrl, jsonBody, signInOwnerWithBots } from '../testFixtures';
import type { GapAnalysis, KnowledgeGap } from './api';
import KnowledgeGapsView from './KnowledgeGapsView';

listenDuringTests();
signInOwnerWithBots();

const gapsPath = (action: string) => apiUrl(`/knowledge-gap/${ACME.id}/${action}`);

const CRYPTO: KnowledgeGap = {
  id: 'g1',
  question: 'Can I pay with cryptocurrency?',
  occurrences: 5,
  feedbackScore: 0,
  detectionReason: 'No knowledge matched the question',
  messageId: 'm1',
  suggestedCategory: 'Payments',
};
const LOYALTY: KnowledgeGap = {
  id: 'g2',
  question: 'Do you have a loyalty program?',
  occurrences: 1,
  feedbackScore: -2,
  detectedAt: '2026-01-02T10:00:00.000Z',
  messageId: 'm2',
  suggestedAnswer: 'Not yet.',
};
const STUDENT: KnowledgeGap = { id: 'g3', question: 'Is there a student discount?', occurrences: 3, messageId: 'm3' };
const RESOLVED: KnowledgeGap = { id: 'g4', question: 'Do you ship to Mars?', occurrences: 9, isResolved: true };

function analysis(gaps: KnowledgeGap[]): GapAnalysis {
  return {
    gaps,
    summary: { overallHealthScore: 69.5, totalConversations: 1234, negativeResponseCount: 12, totalMessages: 56789 },
    topicCoverage: ['Pricing', 'Shipping', 'Returns', 'Warranty', 'Orders', 'Accounts'].map((topic, at) => ({
      topic,
      coveragePercent: 95 - at * 10.2,
    })),
  };
}

/** Serves the analysis and records the `days` of every request; `current` can change between calls. */
function serveAnalysis(current: { gaps: KnowledgeGap[] }) {
  const asked: string[] = [];
  server.use(
    http.get(gapsPath('analyze'), ({ request }) => {
      asked.push(new URL(request.url).searchParams.get('days') ?? '');
      return HttpResponse.json({ data: analysis(current.gaps) });
    }),
  );
  return asked;
}

it('lists only open gaps with their severity, figures, health and the first five topics', async () => {
  serveAnalysis({ gaps: [CRYPTO, RESOLVED, LOYALTY, STUDENT] });
  renderWithClient(<KnowledgeGapsView />);

  expect(await screen.findByText(CRYPTO.question)).toBeInTheDocument();
  // The resolved gap is neither listed nor counted.
  expect(
    screen.getByText("Find and fix gaps in your agents' knowledge — detected 3 gaps from 1,234 conversations."),
  ).toBeInTheDocument();
  expect(screen.queryByText(RESOLVED.question)).not.toBeInTheDocument();
  expect(screen.getByText('3 GAPS FOUND')).toBeInTheDocument();
  const tiles = within(screen.getByRole('list', { name: 'Analysis figures' }));
  expect(tiles.getByText('Open gaps').previousSibling).toHaveTextContent('3');
  expect(tiles.getByText('Messages scanned').previousSibling).toHaveTextContent('56,789');

  // 69.5 rounds to 70: "Good", in the good tone.
  expect(screen.getByText('70%')).toBeInTheDocument();
  expect(screen.getByText('Good')).toHaveAttribute('data-tone', 'good');
  expect(
    screen.getByText('Your knowledge base answers nearly everything — 3 questions need attention.'),
  ).toBeInTheDocument();
  expect(screen.getByText('Orders')).toBeInTheDocument();
  expect(screen.queryByText('Accounts')).not.toBeInTheDocument();

  const rows = screen.getAllByRole('listitem').filter((row) => row.classList.contains('pv-gap-row'));
  expect(rows.map((row) => row.querySelector('.pv-gap-chip')?.textContent)).toEqual(['HIGH', 'HIGH', 'MED']);
  expect(rows[0]).toHaveTextContent('Asked 5× · No knowledge matched the question');
  expect(rows[1]).toHaveTextContent(`Asked 1× · detected ${new Date(LOYALTY.detectedAt ?? '').toLocaleDateString()}`);
});

it('cycles the period, reusing a fresh analysis, and ⟳ asks again', async () => {
  const asked = serveAnalysis({ gaps: [CRYPTO] });
  renderWithClient(<KnowledgeGapsView />);
  const user = userEvent.setup({ delay: null });
  const period = await screen.findByRole('button', { name: 'Last 30 days' });
  await screen.findByText(CRYPTO.question);

  for (const next of ['Last 90 days', 'Last 7 days', 'Last 30 days']) {
    await user.click(period);
    await screen.findByRole('button', { name: next });
  }
  await screen.findByText(CRYPTO.question);
  expect(asked).toEqual(['30', '90', '7']);

  // Every period of the bot is asked again: the active one at once, the others when shown.
  await user.click(screen.getByRole('button', { name: 'Re-run analysis' }));
  await waitFor(() => {
    expect(asked).toEqual(['30', '90', '7', '30']);
  });
  await user.click(period);
  await waitFor(() => {
    expect(asked).toEqual(['30', '90', '7', '30', '90']);
  });
});

it('answers a gap: one editor at a time, a suggestion replaces the draft, the save sends it trimmed and closes', async () => {
  const current = { gaps: [CRYPTO, LOYALTY] };
  const asked = serveAnalysis(current);
  const saved: unknown[] = [];
  server.use(
    http.post(gapsPath('suggest-answer'), () =>
      HttpResponse.json({ data: { answer: 'We accept cards and PayPal.', category: 'Payments & pricing' } }),
    ),
    http.post(gapsPath('create-qna'), async ({ request }) => {
      saved.push(await jsonBody(request));
      current.gaps = [{ ...CRYPTO, isResolved: true }, LOYALTY];
      return HttpResponse.json({ data: {} }, { status: 201 });
    }),
  );
  const { client } = renderWithClient(<KnowledgeGapsView />);
  client.setQueryData(knowledgeKeys.qna(ACME.id), []);
  const user = userEvent.setup({ delay: null });

  await user.click(await screen.findByRole('button', { name: `Add answer: ${LOYALTY.question}` }));
  expect(screen.getByRole('textbox', { name: 'Answer' })).toHaveValue('Not yet.');
  await user.click(screen.getByRole('button', { name: `Add answer: ${CRYPTO.question}` }));
  expect(screen.getAllByRole('textbox', { name: 'Answer' })).toHaveLength(1);
  expect(screen.getByRole('button', { name: `Close: ${CRYPTO.question}` })).toHaveAttribute('aria-expanded', 'true');
  const answer = screen.getByRole('textbox', { name: 'Answer' });
  const save = screen.getByRole('button', { name: 'Save as Q&A and resolve' });
  expect(answer).toHaveValue('');
  expect(save).toBeDisabled();

  await user.click(screen.getByRole('button', { name: '✨ Suggest with AI' }));
  await waitFor(() => {
    expect(answer).toHaveValue('We accept cards and PayPal.');
  });
  expect(screen.getByText('Category: Payments & pricing')).toBeInTheDocument();
  await user.type(answer, '  ');
  await user.click(save);

  await waitFor(() => {
    expect(screen.queryByText(CRYPTO.question)).not.toBeInTheDocument();
  });
  expect(saved).toEqual([
    {
      question: CRYPTO.question,
      answer: 'We accept cards and PayPal.',
      category: 'Payments & pricing',
      messageId: 'm1',
    },
  ]);
  expect(screen.queryByRole('textbox', { name: 'Answer' })).not.toBeInTheDocument();
  expect(asked).toEqual(['30', '30']);
  // The knowledge view's Q&A list is asked again when next shown.
  expect(client.getQueryState(knowledgeKeys.qna(ACME.id))?.isInvalidated).toBe(true);
});

it.each([
  [
    'save',
    'create-qna',
    'Save as Q&A and resolve',
    { message: 'The knowledge base is full' },
    'The knowledge base is full',
  ],
  ['suggestion', 'suggest-answer', '✨ Suggest with AI', { message: 'The model is busy' }, 'The model is busy'],
])('a failed %s keeps the draft and says why', async (_kind, action, button, body, shown) => {
  serveAnalysis({ gaps: [LOYALTY] });
  server.use(http.post(gapsPath(action), () => HttpResponse.json(body, { status: 422 })));
  renderWithClient(<KnowledgeGapsView />);
  const user = userEvent.setup({ delay: null });
  await user.click(await screen.findByRole('button', { name: `Add answer: ${LOYALTY.question}` }));
  await user.type(screen.getByRole('textbox', { name: 'Answer' }), ' Soon!');
  await user.click(screen.getByRole('button', { name: button }));
  expect(await screen.findByRole('alert')).toHaveTextContent(shown);
  expect(screen.getByRole('textbox', { name: 'Answer' })).toHaveValue('Not yet. Soon!');
});

it.each([
  [
    'a failed analysis shows only the header',
    () => HttpResponse.json({ message: 'Analysis failed' }, { status: 500 }),
    null,
  ],
  [
    'a bot without gaps says so',
    () => HttpResponse.json({ data: { gaps: [], summary: { overallHealthScore: 100 }, topicCoverage: [] } }),
    ['No open gaps in this period.', 'Topic coverage appears after more conversations.', 'Excellent'],
  ],
])('%s', async (_name, answer, texts) => {
  server.use(http.get(gapsPath('analyze'), answer));
  renderWithClient(<KnowledgeGapsView />);
  expect(await screen.findByText('Analyzing conversations for knowledge gaps…')).toBeInTheDocument();
  await waitFor(() => {
    expect(screen.queryByText('Analyzing conversations for knowledge gaps…')).not.toBeInTheDocument();
  });
  if (texts === null) {
    expect(screen.getByRole('heading', { name: 'Knowledge gap detector' })).toBeInTheDocument();
    expect(screen.queryByRole('list', { name: 'Analysis figures' })).not.toBeInTheDocument();
    expect(screen.queryByText('Detected knowledge gaps')).not.toBeInTheDocument();
  } else {
    for (const text of texts) expect(screen.getByText(text)).toBeInTheDocument();
  }
});

it('asks for a bot first when there is none', async () => {
  server.use(http.get(apiUrl('/chatbot'), () => HttpResponse.json({ data: { docs: [] } })));
  renderWithClient(<KnowledgeGapsView />);
  expect(await screen.findByText('Create an agent from the chat sidebar first.')).toBeInTheDocument();
});

it('lets an admin without knowledge rights read the gaps but not answer them', async () => {
  useSessionStore.setState({
    status: 'authenticated',
    user: { type: 'ADMIN', email: 'admin@example.com', adminPermissions: { knowledgeBase: false } },
  });
  serveAnalysis({ gaps: [LOYALTY] });
  renderWithClient(<KnowledgeGapsView />);
  const user = userEvent.setup({ delay: null });
  await user.click(await screen.findByRole('button', { name: `Add answer: ${LOYALTY.question}` }));
  expect(screen.getByRole('note')).toHaveTextContent('View-only access');
  expect(screen.getByRole('button', { name: 'Save as Q&A and resolve' })).toBeDisabled();
  expect(screen.getByRole('button', { name: '✨ Suggest with AI' })).toBeDisabled();
});
