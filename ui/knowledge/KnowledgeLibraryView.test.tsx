import { act, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { expect, it } from 'vitest';
import { useActiveBotStore } from '../core/activeBot/activeBotStore';
import { renderWithClient } from '../test/renderWithClient';
import { listenDuringTests, server } from '../test/server';
import KnowledgeLibraryView from './KnowledgeLibraryView';
import { KnowledgeSlotsContext } from './knowledgeSlots';
import { ACME, apiUrl, NIMBUS, signInOwnerWithBots } from './testFixtures';

listenDuringTests();
signInOwnerWithBots();

function serveEmptyLists() {
  server.use(
    http.get(apiUrl('/qna'), () => HttpResponse.json({ data: { qnaPairs: [] } })),
    http.get(apiUrl('/text-training'), () => HttpResponse.json({ data: { textTrainings: [] } })),
  );
}

/** Stands in for the tab the app hands in from the audio part. */
function AudioTabStub({ chatbotId }: { chatbotId: string }) {
  return <p>{`Recordings of ${chatbotId}`}</p>;
}

it('moves between tabs with the arrow keys and keeps a draft across tabs and bots', async () => {
  serveEmptyLists();
  renderWithClient(
    <KnowledgeSlotsContext.Provider value={{ AudioTab: AudioTabStub }}>
      <KnowledgeLibraryView />
    </KnowledgeSlotsContext.Provider>,
  );
  const user = userEvent.setup({ delay: null });
  const documents = await screen.findByRole('tab', { name: /Documents/ });
  expect(documents).toHaveAttribute('aria-selected', 'true');
  await user.click(screen.getByRole('tab', { name: /Text/ }));
  await user.type(screen.getByRole('textbox', { name: 'Training text' }), 'Draft policy');
  await user.keyboard('{Shift>}{Tab}{/Shift}');
  expect(screen.getByRole('tab', { name: /Text/ })).toHaveFocus();
  await user.keyboard('{ArrowRight}');
  expect(screen.getByRole('tab', { name: /Q&A/ })).toHaveFocus();
  expect(screen.getByRole('tab', { name: /Q&A/ })).toHaveAttribute('aria-selected', 'true');
  await user.keyboard('{End}');
  expect(screen.getByText(`Recordings of ${ACME.id}`)).toBeInTheDocument();
  expect(screen.getByText(/— transcribe and train recordings\.$/)).toBeInTheDocument();
  act(() => {
    useActiveBotStore.getState().setAgent(NIMBUS.id);
  });
  await user.click(screen.getByRole('tab', { name: /Text/ }));
  expect(await screen.findByRole('textbox', { name: 'Training text' })).toHaveValue('Draft policy');
  expect(screen.getByText('Training sources for Nimbus Sales — paste internal knowledge quickly.')).toBeInTheDocument();
}, 30_000);

it('asks for an agent first when the account has none', async () => {
  server.use(http.get(apiUrl('/chatbot'), () => HttpResponse.json({ data: { docs: [] } })));
  renderWithClient(<KnowledgeLibraryView />);
  expect(await screen.findByText('Create an agent first — then add its knowledge here.')).toBeInTheDocument();
  expect(screen.getByText('Everything your agents can cite.')).toBeInTheDocument();
});
