/** A piece of answer text: plain text, or a mark for citation `n`. */
export type AnswerSegment = { kind: 'text'; text: string } | { kind: 'mark'; n: number };

const S3_LINK = /\[([^\]]*)\]\(s3:\/\/[^)\s]*\)/gi;
const MARK = /\[(\d{1,2})\]|【(\d{1,2})】/g;

/** Markdown links into uploaded documents cannot be followed; keep their text. */
export function stripS3Links(text: string): string {
  return text.replace(S3_LINK, '$1');
}

/** Splits an answer into text and citation marks; bracketed numbers out of range stay text. */
export function splitCitationMarks(answer: string, citationCount: number): AnswerSegment[] {
  const text = stripS3Links(answer);
  if (citationCount <= 0) return text === '' ? [] : [{ kind: 'text', text }];
  const segments: AnswerSegment[] = [];
  let plainStart = 0;
  for (const match of text.matchAll(MARK)) {
    const n = Number(match[1] ?? match[2]);
    if (n < 1 || n > citationCount) continue;
    if (match.index > plainStart) segments.push({ kind: 'text', text: text.slice(plainStart, match.index) });
    segments.push({ kind: 'mark', n });
    plainStart = match.index + match[0].length;
  }
  if (plainStart < text.length) segments.push({ kind: 'text', text: text.slice(plainStart) });
  return segments;
}
