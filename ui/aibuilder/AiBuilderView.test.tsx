import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { useActiveBotStore } from '../core/activeBot/activeBotStore';
import { config } from '../core/config';
import type { FrameViewProps } from '../core/frame/viewRegistry';
import { useSessionStore } from '../core/session/sessionStore';
import { renderWithClient } from '../test/renderWithClient';
import { listenDuringTests, server } from '../test/server';
import type { BuilderRun } from './api';
import AiBuilderView from './AiBuilderView';

listenDuringTests();

const url = (path: string) => `${config.apiBase}${path}`;
const RUN: BuilderRun = {
  messages: [
    { id: 'm0', role: 'SYSTEM', content: 'Builder run started in create mode.' },
    { id: 'm1', role: 'ASSISTANT', content: 'Here is a plan.' },
  ],
  proposals: [
    { id: 'p-change', mode: 'MODIFY', status: 'DRAFT', summary: 'Renames the bot.' },
    { id: 'p-create', mode: 'CREATE', status: 'DRAFT', riskLevel: 'LOW' },
  ],
};

function renderView() {
  const navigate = vi.fn();
  const props = { navigate, label: 'AI builder' } as unknown as FrameViewProps;
  renderWithClient(<AiBuilderView {...props} />);
  return navigate;
}

beforeEach(() => {
  useSessionStore.setState({ status: 'authenticated', user: { type: 'BUSINESS_OWNER', email: 'owner@example.com' } });
  useActiveBotStore.getState().setAgent('bot-1');
  server.use(
    http.get(url('/chatbot'), () => HttpResponse.json({ data: { docs: [{ id: 'bot-1', name: 'Acme Support' }] } })),
    http.post(url('/ai-builder/runs'), () => HttpResponse.json({ data: { run: { id: 'run-1' } } }, { status: 201 })),
    http.get(url('/ai-builder/runs/run-1'), () => HttpResponse.json({ data: RUN })),
  );
});
afterEach(() => {
  useSessionStore.setState({ status: 'loading', user: null });
});

it('shows a message at once, and takes it back with the reason when the send fails', async () => {
  let release: () => void = () => undefined;
  server.use(
    http.post(url('/ai-builder/runs/run-1/messages'), async () => {
      await new Promise<void>((resolve) => {
        release = resolve;
      });
      return HttpResponse.json({ message: 'The builder is busy', statusCode: 503 }, { status: 503 });
    }),
  );
  const user = userEvent.setup();
  renderView();
  expect(await screen.findByText('Here is a plan.')).toBeInTheDocument();
  expect(screen.queryByText('Builder run started in create mode.')).not.toBeInTheDocument();
  expect(screen.getByText('New chatbot')).toBeInTheDocument();
  expect(screen.getByText('Changes')).toBeInTheDocument();
  expect(screen.getByRole('heading', { name: 'PROPOSALS (2)' })).toBeInTheDocument();

  const field = screen.getByRole('textbox', { name: 'Message the AI builder' });
  await waitFor(() => {
    expect(field).toBeEnabled();
  });
  await user.type(field, 'A returns bot{Enter}');
  expect(await screen.findByText('A returns bot')).toBeInTheDocument();
  expect(screen.getByRole('status')).toHaveTextContent('Thinking…');
  expect(field).toHaveValue('');
  release();

  expect(await screen.findByRole('alert')).toHaveTextContent('The builder is busy');
  expect(screen.queryByText('A returns bot')).not.toBeInTheDocument();
  expect(field).toHaveValue('');
});

it('opens the chat on the bot an apply created, and stays for a change', async () => {
  const applied: string[] = [];
  server.use(
    http.post(url('/ai-builder/proposals/:id/apply'), ({ params }) => {
      const id = String(params.id);
      applied.push(id);
      return HttpResponse.json({ data: id === 'p-create' ? { createdChatbotId: 'bot-new' } : {} });
    }),
  );
  const user = userEvent.setup();
  const navigate = renderView();
  const [changeApply, createApply] = await screen.findAllByRole('button', { name: 'Apply' });
  if (!changeApply || !createApply) throw new Error('each draft offers Apply');

  await user.click(changeApply);
  await waitFor(() => {
    expect(applied).toEqual(['p-change']);
  });
  await waitFor(() => {
    expect(screen.getAllByRole('button', { name: 'Apply' })[0]).toBeEnabled();
  });
  expect(navigate).not.toHaveBeenCalled();
  expect(useActiveBotStore.getState().agentId).toBe('bot-1');

  await user.click(createApply);
  await waitFor(() => {
    expect(navigate).toHaveBeenCalledWith('chat');
  });
  expect(useActiveBotStore.getState().agentId).toBe('bot-new');
  expect(useActiveBotStore.getState().conversationId).toBeNull();
});
