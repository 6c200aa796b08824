import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { expect, it } from 'vitest';
import { useActiveBotStore } from '../core/activeBot/activeBotStore';
import { config } from '../core/config';
import { useSessionStore } from '../core/session/sessionStore';
import { renderWithClient } from '../test/renderWithClient';
import { listenDuringTests, server } from '../test/server';
import BehaviorView from './BehaviorView';

listenDuringTests();

const url = (path: string) => `${config.apiBase}${path}`;
const bot = { id: 'b1', name: 'Acme', aiModelId: 'm1', availableModelIds: ['m1'], aiPromptId: null, textPrompt: null };
const models = [
  { id: 'm1', name: 'Small', isActive: true, trainsOnUserData: 'NO_TRAINING', messageCredit: 1 },
  { id: 'm2', name: 'Large', isActive: true, trainsOnUserData: 'TRAINS', messageCredit: 5 },
];
const system = { id: 's1', name: 'Friendly support', prompt: 'Be warm.', type: 'SYSTEM_GENERATED' };

it('turns an edited system prompt into a new active custom prompt, then saves the rest of the form', async () => {
  useSessionStore.setState({ status: 'authenticated', user: { type: 'BUSINESS_OWNER', email: 'owner@example.com' } });
  useActiveBotStore.getState().setAgent(bot.id);
  const sent: string[] = [];
  const record = async (request: Request) => {
    sent.push(`${request.method} ${new URL(request.url).pathname} ${await request.text()}`);
  };
  server.use(
    http.get(url('/chatbot'), () => HttpResponse.json({ data: { docs: [bot] } })),
    http.get(url('/chatbot/b1'), () => HttpResponse.json({ data: { chatbot: bot } })),
    http.get(url('/ai-model-config-provider/ai-models'), () => HttpResponse.json({ data: models })),
    http.get(url('/ai-prompts/custom'), () => HttpResponse.json({ data: { docs: [] } })),
    http.get(url('/ai-prompts/system'), () => HttpResponse.json({ data: { docs: [system] } })),
    http.post(url('/ai-prompts'), async ({ request }) => {
      await record(request.clone());
      return HttpResponse.json({
        data: { prompt: { id: 'c9', name: 'Friendly support', prompt: 'Be warmer.', type: 'CUSTOM' } },
      });
    }),
    http.patch(url('/chatbot/b1/:what'), async ({ request }) => {
      await record(request);
      return HttpResponse.json({ data: {} });
    }),
  );
  renderWithClient(
    <BehaviorView navigate={() => undefined} label="Tune bot" idleMinutes={0} setIdleMinutes={() => undefined} />,
  );
  const user = userEvent.setup({ delay: null });

  await user.click(await screen.findByRole('button', { name: '+ Add model' }, { timeout: 10_000 }));
  await user.click(await screen.findByRole('menuitem', { name: /Large/ }));
  await user.keyboard('{Escape}');
  await user.click(screen.getByRole('button', { name: 'Saved prompt: Select a prompt' }));
  await user.click(await screen.findByRole('menuitem', { name: 'Friendly support', hidden: true }));
  const editor = screen.getByRole('textbox', { name: 'Instruction prompt' });
  expect(editor).toHaveValue('Be warm.');
  await user.clear(editor);
  await user.type(editor, 'Be warmer.');

  const headerSave = () => screen.getAllByRole('button', { name: 'Save' })[0] ?? document.body;
  await user.click(headerSave());
  let dialog = await screen.findByRole('dialog', { name: 'Add prompt' });
  expect(within(dialog).getByRole('textbox', { name: 'Name' })).toHaveValue('Friendly support');
  await user.click(within(dialog).getByRole('button', { name: 'Cancel' }));
  await waitFor(() => {
    expect(dialog).not.toBeInTheDocument();
  });
  expect(sent).toEqual([]);

  await user.click(headerSave());
  dialog = await screen.findByRole('dialog', { name: 'Add prompt' });
  await user.click(within(dialog).getByRole('button', { name: 'Add prompt' }));
  await screen.findByRole('button', { name: '✓ Saved' });
  expect(sent).toEqual([
    'POST /ai-prompts {"name":"Friendly support","prompt":"Be warmer.","chatbotId":"b1","isActive":true}',
    'PATCH /chatbot/b1/available-models {"availableModelIds":["m1","m2"]}',
  ]);
  useSessionStore.setState({ status: 'loading', user: null });
}, 20_000);
