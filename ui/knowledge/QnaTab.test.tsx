import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { expect, it } from 'vitest';
import { renderWithClient } from '../test/renderWithClient';
import { listenDuringTests, server } from '../test/server';
import KnowledgeLibraryView from './KnowledgeLibraryView';
import { ACME, apiUrl, jsonBody, signInOwnerWithBots } from './testFixtures';

listenDuringTests();
signInOwnerWithBots();

it('adds a trimmed Q&A pair, lists it, and keeps both fields when saving fails', async () => {
  const pairs: { id: string; question: string; answer: string }[] = [];
  const sent: unknown[] = [];
  let refuse = false;
  server.use(
    http.get(apiUrl('/qna'), () => HttpResponse.json({ data: { qnaPairs: pairs } })),
    http.post(apiUrl('/qna'), async ({ request }) => {
      const body = (await jsonBody(request)) as { question: string; answer: string };
      sent.push(body);
      if (refuse) return HttpResponse.json({ message: 'This question is already taught' }, { status: 409 });
      pairs.push({ id: `q${pairs.length}`, question: body.question, answer: body.answer });
      return HttpResponse.json({ data: {} });
    }),
  );
  renderWithClient(<KnowledgeLibraryView />);
  const user = userEvent.setup({ delay: null });
  await user.click(await screen.findByRole('tab', { name: /Q&A/ }));
  expect(await screen.findByText('No Q&A pairs yet — teach exact answers to key questions.')).toBeInTheDocument();
  expect(screen.getByText('Training sources for Acme Support — teach exact answers.')).toBeInTheDocument();

  const add = screen.getByRole('button', { name: 'Add Q&A pair' });
  await user.type(screen.getByRole('textbox', { name: 'Question' }), '  When are you open? ');
  expect(add).toBeDisabled();
  await user.type(screen.getByRole('textbox', { name: 'Answer' }), ' 9 to 5, weekdays. ');
  await user.click(add);
  expect(await screen.findByText('When are you open?')).toBeInTheDocument();
  expect(screen.getByText('9 to 5, weekdays.')).toBeInTheDocument();
  expect(sent).toEqual([{ chatbotId: ACME.id, question: 'When are you open?', answer: '9 to 5, weekdays.' }]);
  expect(screen.getByRole('textbox', { name: 'Question' })).toHaveValue('');

  refuse = true;
  await user.type(screen.getByRole('textbox', { name: 'Question' }), 'Refunds?');
  await user.type(screen.getByRole('textbox', { name: 'Answer' }), 'Within 30 days.');
  await user.click(add);
  expect(await screen.findByRole('alert')).toHaveTextContent('This question is already taught');
  expect(screen.getByRole('textbox', { name: 'Question' })).toHaveValue('Refunds?');
  expect(screen.getByRole('textbox', { name: 'Answer' })).toHaveValue('Within 30 days.');
  await waitFor(() => {
    expect(add).toBeEnabled();
  });
}, 30_000);
