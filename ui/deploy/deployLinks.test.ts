import { describe, expect, it } from 'vitest';
import { deployLinks, qrCellPixels, snippetParts, splitDomains } from './deployLinks';

describe('deployLinks', () => {
  it('forms the addresses and the snippets exactly as copied', () => {
    expect(deployLinks('https://palvinor.com', 'b1')).toEqual({
      shareLink: 'https://palvinor.com/embed/b1',
      widgetScript: 'https://palvinor.com/api/embed',
      widgetSnippet: '<script defer src="https://palvinor.com/api/embed" data-bot-id="b1"></script>',
      iframeSnippet:
        '<iframe src="https://palvinor.com/embed/b1" width="400" height="620" style="border:none;border-radius:12px"></iframe>',
    });
  });
});

describe('splitDomains', () => {
  it.each([
    { draft: 'a.com b.com,,C.com', domains: ['a.com', 'b.com', 'C.com'] },
    { draft: '  shop.example.com ,\n\tExample.org  ', domains: ['shop.example.com', 'Example.org'] },
    { draft: ' , ,, ', domains: [] },
  ])('splits $draft', ({ draft, domains }) => {
    expect(splitDomains(draft)).toEqual(domains);
  });
});

it.each([
  { cells: 21, pixels: 9 },
  { cells: 33, pixels: 7 },
  { cells: 57, pixels: 4 },
  { cells: 100, pixels: 3 },
])('draws $cells cells per side at $pixels pixels', ({ cells, pixels }) => {
  expect(qrCellPixels(cells)).toBe(pixels);
});

it('colours tags, attribute names and quoted values, losing no character', () => {
  const snippet = '<script defer src="https://x/api/embed" data-bot-id="b1"></script>';
  const parts = snippetParts(snippet);
  expect(parts.map((part) => part.text).join('')).toBe(snippet);
  expect(parts.filter((part) => part.kind !== 'text').map((part) => `${part.kind}:${part.text}`)).toEqual([
    'tag:<script',
    'attr:defer',
    'attr:src',
    'value:"https://x/api/embed"',
    'attr:data-bot-id',
    'value:"b1"',
    'tag:>',
    'tag:</script',
    'tag:>',
  ]);
});
