import { describe, expect, it } from 'vitest';
import { transcriptFileName, transcriptText } from './transcriptText';

describe('transcript text', () => {
  it('names each line by role, else speaker, else "speaker"', () => {
    const call = {
      id: 'call-7',
      transcript: {
        entries: [
          { role: 'assistant', speaker: 'Agent', text: 'Thanks for calling.' },
          { speaker: 'Caller', text: 'My AC is broken.' },
          { text: 'Let me book a visit.' },
          { role: 'user' },
        ],
      },
    };
    expect(transcriptText(call)).toBe(
      'assistant: Thanks for calling.\nCaller: My AC is broken.\nspeaker: Let me book a visit.\nuser: ',
    );
    expect(transcriptFileName(call)).toBe('call-call-7.txt');
  });

  it.each([
    ['no entries', { id: 'a', transcript: { entries: [] } }],
    ['no transcript', { id: 'b' }],
  ])('says so for a call with %s', (_, call) => {
    expect(transcriptText(call)).toBe('No transcript available.');
  });
});
