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

it('counts the characters typed, saves the trimmed text, and keeps it when saving fails', async () => {
  const texts: { id: string; content: string }[] = [];
  const sent: unknown[] = [];
  let refusal: string | null = null;
  server.use(
    http.get(apiUrl('/text-training'), () => HttpResponse.json({ data: { textTrainings: texts } })),
    http.post(apiUrl('/text-training'), async ({ request }) => {
      const body = (await jsonBody(request)) as { content: string };
      sent.push(body);
      if (refusal !== null) return HttpResponse.json({ message: refusal }, { status: 422 });
      texts.push({ id: `t${texts.length}`, content: body.content });
      return HttpResponse.json({ data: {} });
    }),
  );
  renderWithClient(<KnowledgeLibraryView />);
  const user = userEvent.setup({ delay: null });
  await user.click(await screen.findByRole('tab', { name: /Text/ }));
  expect(await screen.findByText('No text snippets yet.')).toBeInTheDocument();

  const field = screen.getByRole('textbox', { name: 'Training text' });
  const add = screen.getByRole('button', { name: 'Add text' });
  await user.type(field, '   ');
  expect(add).toBeDisabled();
  expect(screen.getByText('3 characters')).toBeInTheDocument();
  await user.type(field, 'Returns are free.');
  await user.click(add);
  expect(await screen.findByText('Returns are free.')).toBeInTheDocument();
  expect(screen.getByText('17 chars')).toBeInTheDocument();
  expect(sent).toEqual([{ chatbotId: ACME.id, content: 'Returns are free.' }]);
  expect(field).toHaveValue('');
  expect(screen.queryByText(/characters$/)).not.toBeInTheDocument();

  refusal = 'Character limit reached';
  await user.type(field, 'More policy text');
  await user.click(add);
  expect(await screen.findByRole('alert')).toHaveTextContent('Character limit reached');
  expect(field).toHaveValue('More policy text');
}, 30_000);
