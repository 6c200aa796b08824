/** The addresses and snippets a bot is deployed with, for site base `site` and bot `botId`. */
export function deployLinks(site: string, botId: string) {
  const shareLink = `${site}/embed/${botId}`;
  const widgetScript = `${site}/api/embed`;
  return {
    shareLink,
    widgetScript,
    widgetSnippet: `<script defer src="${widgetScript}" data-bot-id="${botId}"></script>`,
    iframeSnippet: `<iframe src="${shareLink}" width="400" height="620" style="border:none;border-radius:12px"></iframe>`,
  };
}

/** The allowed-domains draft as a list: split at commas and white space, empty pieces dropped. */
export function splitDomains(draft: string): string[] {
  return draft
    .split(/[\s,]+/)
    .map((piece) => piece.trim())
    .filter((piece) => piece !== '');
}

/** Pixels per QR cell in the 232-pixel card: at least 3, at most 9. */
export function qrCellPixels(cellsPerSide: number): number {
  return Math.min(9, Math.max(3, Math.floor(232 / cellsPerSide)));
}

export interface SnippetPart {
  kind: 'tag' | 'attr' | 'value' | 'text';
  text: string;
}

/** A one-line HTML snippet cut into tags, attribute names, quoted values and the rest, for colouring. */
export function snippetParts(snippet: string): SnippetPart[] {
  const parts: SnippetPart[] = [];
  const pattern = /(<\/?[a-z]+|\/?>)|(?<=\s)([a-z-]+)(?=[\s=>])|("[^"]*")/gi;
  let last = 0;
  for (const match of snippet.matchAll(pattern)) {
    if (match.index > last) parts.push({ kind: 'text', text: snippet.slice(last, match.index) });
    const kind = match[1] !== undefined ? 'tag' : match[2] !== undefined ? 'attr' : 'value';
    parts.push({ kind, text: match[0] });
    last = match.index + match[0].length;
  }
  if (last < snippet.length) parts.push({ kind: 'text', text: snippet.slice(last) });
  return parts;
}
