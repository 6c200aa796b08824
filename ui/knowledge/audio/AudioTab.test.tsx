import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { http, HttpResponse } from 'msw';
import { describe, expect, it } from 'vitest';
import { renderWithClient } from '../../test/renderWithClient';
import { listenDuringTests, server } from '../../test/server';
import KnowledgeLibraryView from '../KnowledgeLibraryView';
import { KnowledgeSlotsContext } from '../knowledgeSlots';
import { ACME, apiUrl, jsonBody, signInOwnerWithBots } from '../testFixtures';
import { AudioTab } from './AudioTab';

listenDuringTests();
signInOwnerWithBots();

const STORAGE = 'http://storage.test/audio';

const recording = (id: string, status: string, extra: Record<string, unknown> = {}) => ({
  id,
  fileName: `${id}.wav`,
  status,
  durationSeconds: 61.6,
  charCount: 1234,
  createdAt: '2026-12-04T12:00:00Z',
  ...extra,
});

/** The backend and the storage stand-in; records what each was asked. */
function serveAudio({
  rows = [] as ReturnType<typeof recording>[],
  failPutOf = '',
  languages = (): Response => HttpResponse.json([{ code: 'en-US', name: 'English (US)' }]),
} = {}) {
  const asked = {
    urls: [] as unknown[],
    puts: [] as { id: string; type: string | null; auth: string | null }[],
    started: [] as string[],
  };
  server.use(
    http.get(apiUrl('/audio-transcriptions/languages'), languages),
    http.get(apiUrl('/audio-transcriptions'), () => HttpResponse.json(rows)),
    http.post(apiUrl('/audio-transcriptions/batch-presigned-urls'), async ({ request }) => {
      const body = (await jsonBody(request)) as { files: { fileName: string }[] };
      asked.urls.push(body);
      return HttpResponse.json(
        body.files.map((f) => ({
          presignedUrl: `${STORAGE}/${f.fileName}?token=t`,
          audioTranscriptionId: `id-${f.fileName}`,
        })),
        { status: 201 },
      );
    }),
    http.put(`${STORAGE}/:name`, ({ request, params }) => {
      const id = String(params.name);
      asked.puts.push({ id, type: request.headers.get('Content-Type'), auth: request.headers.get('Authorization') });
      return id === failPutOf ? new HttpResponse(null, { status: 403 }) : new HttpResponse(null, { status: 200 });
    }),
    http.post(apiUrl('/audio-transcriptions/:id/start'), ({ params }) => {
      asked.started.push(String(params.id));
      return HttpResponse.json({});
    }),
  );
  return asked;
}

async function showAudioTab() {
  renderWithClient(
    <KnowledgeSlotsContext.Provider value={{ AudioTab }}>
      <KnowledgeLibraryView />
    </KnowledgeSlotsContext.Provider>,
  );
  const user = userEvent.setup({ delay: null, applyAccept: false });
  await user.click(await screen.findByRole('tab', { name: /Audio/ }));
  await screen.findByRole('heading', { name: 'Upload recordings' });
  return user;
}

const wav = (name: string) => new File(['RIFF'], name, { type: 'audio/wav' });

describe('audio tab', () => {
  it('keeps the first ten audio files of a pick, drops a text file with a red line, and removes a chip', async () => {
    serveAudio();
    const user = await showAudioTab();
    const picker = screen.getByTestId('audio-picker');
    await user.upload(picker, [
      ...Array.from({ length: 5 }, (_, i) => wav(`take-${i + 1}.wav`)),
      new File(['x'], 'notes.txt', { type: 'text/plain' }),
    ]);
    expect(screen.getByRole('alert')).toHaveTextContent(
      'Only audio files (MP3, WAV, M4A, OGG, FLAC, WEBM) are supported.',
    );
    await user.upload(
      picker,
      Array.from({ length: 7 }, (_, i) => wav(`more-${i + 1}.wav`)),
    );
    const chips = within(screen.getByRole('list', { name: 'Chosen recordings' })).getAllByRole('listitem');
    expect(chips.map((chip) => chip.textContent)).toEqual([
      ...Array.from({ length: 5 }, (_, i) => `🎙️ take-${i + 1}.wav✕`),
      ...Array.from({ length: 5 }, (_, i) => `🎙️ more-${i + 1}.wav✕`),
    ]);
    expect(screen.getByRole('button', { name: 'Upload & Transcribe (10)' })).toBeEnabled();
    await user.click(screen.getByRole('button', { name: 'Remove take-2.wav' }));
    expect(screen.getByRole('button', { name: 'Upload & Transcribe (9)' })).toBeInTheDocument();
    expect(screen.queryByText('🎙️ take-2.wav')).not.toBeInTheDocument();
  });

  it('uploads each file straight to storage, then starts it, and stops at a refused upload', async () => {
    const asked = serveAudio({ failPutOf: 'b.wav' });
    const user = await showAudioTab();
    await user.selectOptions(await screen.findByRole('combobox', { name: 'Audio language' }), 'en-US');
    await user.upload(screen.getByTestId('audio-picker'), [wav('a.wav'), wav('b.wav'), wav('c.wav')]);
    await user.click(screen.getByRole('button', { name: 'Upload & Transcribe (3)' }));

    expect(await screen.findByRole('alert')).toHaveTextContent('Upload failed for b.wav (403)');
    expect(asked.urls).toEqual([
      {
        chatbotId: ACME.id,
        languageCode: 'en-US',
        files: ['a.wav', 'b.wav', 'c.wav'].map((fileName) => ({ fileName, mimeType: 'audio/wav', fileSize: 4 })),
      },
    ]);
    // c.wav is neither sent nor started; the bearer token never goes to storage.
    expect(asked.puts).toEqual([
      { id: 'a.wav', type: 'audio/wav', auth: null },
      { id: 'b.wav', type: 'audio/wav', auth: null },
    ]);
    expect(asked.started).toEqual(['id-a.wav']);
    // What went through leaves the list; the rest stays for another try.
    expect(screen.getByRole('button', { name: 'Upload & Transcribe (2)' })).toBeInTheDocument();
  });

  it('offers the fixed languages when the list cannot be fetched', async () => {
    serveAudio({ languages: () => HttpResponse.json({ message: 'Down' }, { status: 503 }) });
    await showAudioTab();
    const choice = await screen.findByRole('combobox', { name: 'Audio language' });
    await waitFor(() => {
      expect(
        within(choice)
          .getAllByRole('option')
          .map((option) => option.textContent),
      ).toEqual(['English (US)', 'Spanish', 'French', 'German', 'Hindi']);
    });
    expect(choice).toHaveValue('en-US');
  });

  it('lists recordings with their state, length and actions', async () => {
    serveAudio({
      rows: [
        recording('call', 'REVIEW', { title: 'Support call' }),
        recording('memo', 'TRAINED', { durationSeconds: 0, charCount: undefined }),
      ],
    });
    await showAudioTab();
    const review = (await screen.findByText('Support call')).closest('tr');
    const trained = screen.getByText('memo.wav').closest('tr');
    if (review === null || trained === null) throw new Error('rows missing');
    expect(within(review).getByText('Ready to review')).toBeInTheDocument();
    expect(within(review).getByText('1:02')).toBeInTheDocument();
    expect(within(review).getByText('1,234')).toBeInTheDocument();
    expect(within(review).getByRole('button', { name: 'Review & train Support call' })).toBeEnabled();
    expect(within(trained).getByText('–')).toBeInTheDocument();
    expect(within(trained).getByText('0')).toBeInTheDocument();
    expect(within(trained).getByRole('button', { name: 'View memo.wav' })).toBeInTheDocument();
  });

  it('confirms the edited transcript with the trimmed title, and keeps the edit when it fails', async () => {
    const confirmed: unknown[] = [];
    let refuse = true;
    serveAudio({ rows: [recording('call', 'REVIEW')] });
    server.use(
      http.get(apiUrl('/audio-transcriptions/call'), () =>
        HttpResponse.json({ ...recording('call', 'REVIEW'), transcript: 'Heard text', rawTranscript: 'Heard text' }),
      ),
      http.post(apiUrl('/audio-transcriptions/call/confirm'), async ({ request }) => {
        confirmed.push(await jsonBody(request));
        return refuse
          ? HttpResponse.json({ message: 'Training is paused' }, { status: 409 })
          : HttpResponse.json({ id: 'call', status: 'TRAINING' });
      }),
    );
    const user = await showAudioTab();
    await user.click(await screen.findByRole('button', { name: 'Review & train call.wav' }));
    const dialog = await screen.findByRole('dialog', { name: 'Review transcript' });
    const title = within(dialog).getByRole('textbox', { name: 'Title' });
    const transcript = within(dialog).getByRole('textbox', { name: 'Transcript' });
    expect(title).toHaveValue('call.wav');
    expect(transcript).toHaveValue('Heard text');
    const confirm = within(dialog).getByRole('button', { name: 'Confirm & train' });
    await user.clear(transcript);
    expect(confirm).toBeDisabled();
    await user.type(transcript, 'Corrected text');
    await user.clear(title);
    await user.type(title, '  Support call  ');
    await user.click(confirm);
    expect(await within(dialog).findByRole('alert')).toHaveTextContent('Training is paused');
    expect(transcript).toHaveValue('Corrected text');

    refuse = false;
    await user.click(confirm);
    await waitFor(() => {
      expect(screen.queryByRole('dialog', { name: 'Review transcript' })).not.toBeInTheDocument();
    });
    expect(confirmed.at(-1)).toEqual({ editedTranscript: 'Corrected text', title: 'Support call' });
  });

  it('asks before deleting, saying a trained recording stops being cited', async () => {
    const deleted: string[] = [];
    serveAudio({ rows: [recording('memo', 'TRAINED', { title: 'Team memo' })] });
    server.use(
      http.delete(apiUrl('/audio-transcriptions/:id'), ({ params }) => {
        deleted.push(String(params.id));
        return HttpResponse.json({ id: params.id });
      }),
    );
    const user = await showAudioTab();
    await user.click(await screen.findByRole('button', { name: 'Delete Team memo' }));
    const dialog = await screen.findByRole('dialog', { name: 'Delete recording?' });
    expect(dialog).toHaveTextContent(
      'Team memo and its transcript will be removed — the bot will stop citing it. This cannot be undone.',
    );
    await user.click(within(dialog).getByRole('button', { name: 'Delete' }));
    await waitFor(() => {
      expect(deleted).toEqual(['memo']);
    });
  });
});
