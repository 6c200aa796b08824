import { describe, expect, it, vi } from 'vitest';
import { readReplyStream, type StreamOutcome } from './streamReader';
import type { FinalEvent } from '../types';

function streamOf(chunks: Uint8Array[]): ReadableStream<Uint8Array> {
  return new ReadableStream({
    start(controller) {
      for (const chunk of chunks) controller.enqueue(chunk);
      controller.close();
    },
  });
}

const bytes = (text: string) => new TextEncoder().encode(text);

/** Cuts the encoded text at the given byte offsets. */
function cutAt(text: string, ...offsets: number[]): Uint8Array[] {
  const all = bytes(text);
  const bounds = [0, ...offsets, all.length];
  return bounds.slice(1).map((end, i) => all.slice(bounds[i], end));
}

interface Seen {
  chunks: string[];
  finals: FinalEvent[];
  traces: unknown[];
  outcome: StreamOutcome;
  order: string[];
}

async function read(chunks: Uint8Array[]): Promise<Seen> {
  const seen: Omit<Seen, 'outcome'> = { chunks: [], finals: [], traces: [], order: [] };
  const outcome = await readReplyStream(streamOf(chunks), {
    onChunk: (text) => {
      seen.chunks.push(text);
      seen.order.push('chunk');
    },
    onTrace: (trace) => seen.traces.push(trace),
    onFinal: (final) => {
      seen.finals.push(final);
      seen.order.push('final');
    },
  });
  return { ...seen, outcome };
}

const ended: StreamOutcome = { kind: 'ended' };
const finalLine = '{"isComplete":true,"citations":[{"source":"https://a.example/x","text":"t"}],"messageId":"m1"}\n';

describe('readReplyStream', () => {
  it.each([
    {
      name: 'a line split across chunks',
      chunks: cutAt('{"content":"Hel"}\n{"conte' + 'nt":"lo"}\n', 22),
      chunksSeen: ['Hel', 'lo'],
    },
    {
      name: 'a multi-byte character split across chunks',
      // "é" is two bytes and "😀" four; cut inside each.
      chunks: cutAt('{"content":"café"}\n{"content":"😀 ok"}\n', 16, 33),
      chunksSeen: ['café', '😀 ok'],
    },
    {
      name: 'a last line without a line feed',
      chunks: [bytes('{"content":"a"}\n{"content":"b"}')],
      chunksSeen: ['a', 'b'],
    },
    {
      name: 'invalid and blank lines skipped',
      chunks: [bytes('not json\n\n   \n{"content":"x"}\n[1,2]\n{"content":""}\n{broken\n{"content":"y"}\n')],
      chunksSeen: ['x', 'y'],
    },
    {
      name: 'one chunk per byte',
      chunks: [...bytes('{"content":"žluť"}\r\n')].map((b) => Uint8Array.of(b)),
      chunksSeen: ['žluť'],
    },
  ])('$name', async ({ chunks, chunksSeen }) => {
    const seen = await read(chunks);
    expect(seen.chunks).toEqual(chunksSeen);
    expect(seen.outcome).toEqual(ended);
  });

  it('delivers content before finalising when one event carries both', async () => {
    const seen = await read([bytes('{"content":"last","isComplete":true,"citations":[],"messageId":"m9"}')]);
    expect(seen.order).toEqual(['chunk', 'final']);
    expect(seen.finals).toEqual([{ citations: [], messageId: 'm9' }]);
  });

  it('passes the citations and message id of the final event, and traces', async () => {
    const seen = await read([bytes('{"trace":{"step":"retrieve"}}\n{"content":"A"}\n' + finalLine)]);
    expect(seen.traces).toEqual([{ step: 'retrieve' }]);
    expect(seen.finals).toEqual([{ citations: [{ source: 'https://a.example/x', text: 't' }], messageId: 'm1' }]);
  });

  it('ends normally without a final event when the stream stops early', async () => {
    const seen = await read([bytes('{"content":"partial"}\n')]);
    expect(seen.finals).toEqual([]);
    expect(seen.outcome).toEqual(ended);
  });

  it.each([
    {
      event: { error: 'Model unavailable', errorDetails: { messageEndUser: 'Please try again later.' } },
      message: 'Please try again later.',
    },
    { event: { error: 'Model unavailable' }, message: 'Model unavailable' },
    { event: { error: 'quota', errorDetails: { messageEndUser: '' } }, message: 'quota' },
  ])('stops at an error event: $message', async ({ event, message }) => {
    const seen = await read([bytes(`{"content":"A"}\n${JSON.stringify(event)}\n{"content":"never"}\n` + finalLine)]);
    expect(seen.outcome).toEqual({ kind: 'error', message });
    expect(seen.chunks).toEqual(['A']);
    expect(seen.finals).toEqual([]);
  });

  it('reports the first read once, also for an empty body', async () => {
    const onFirstRead = vi.fn();
    await readReplyStream(streamOf([]), { onChunk: vi.fn() }, onFirstRead);
    expect(onFirstRead).toHaveBeenCalledTimes(1);
    await readReplyStream(
      streamOf([bytes('{"content":"a"}\n'), bytes('{"content":"b"}\n')]),
      { onChunk: vi.fn() },
      onFirstRead,
    );
    expect(onFirstRead).toHaveBeenCalledTimes(2);
  });
});
