/** One source of an answer, as the backend sends it with a chat reply. */
export interface Citation {
  /** An http(s) address, an "s3" URI of an uploaded document, or other text. */
  source: string;
  pageTitle?: string;
  /** The quoted passage. */
  text: string;
  pageStart?: number;
  pageEnd?: number;
}

/** Whether two lists hold the same citations position by position (by source and passage). */
export function sameCitations(a: readonly Citation[], b: readonly Citation[]): boolean {
  if (a.length !== b.length) return false;
  return a.every((citation, i) => {
    const other: Citation | undefined = b[i];
    return citation.source === other?.source && citation.text === other.text;
  });
}
