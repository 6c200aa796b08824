import { describe, expect, it } from 'vitest';
import { buildCitationView, buildCitationViews, canOpenCitation, cleanSnippet } from './citationView';

describe('buildCitationView', () => {
  it.each([
    {
      name: 'a PDF in storage with a page range',
      citation: {
        source: 's3://acme-docs/policies/Return%20Policy.pdf',
        text: 'Items may be returned',
        pageStart: 2,
        pageEnd: 3,
      },
      want: {
        label: 'Return Policy.pdf',
        type: 'PDF',
        s3Uri: 's3://acme-docs/policies/Return%20Policy.pdf',
        url: undefined,
        location: 'Pages 2–3',
      },
    },
    {
      name: 'the same start and end page',
      citation: { source: 's3://b/manual.docx', pageStart: 4, pageEnd: 4 },
      want: { label: 'manual.docx', type: 'DOC', location: 'Page 4' },
    },
    {
      name: 'a web page with an empty path',
      citation: { source: 'https://www.acme.example/' },
      want: { label: 'www.acme.example', type: 'WEB', url: 'https://www.acme.example/', location: 'acme.example' },
    },
    {
      name: 'a web page: last path segment, decoded',
      citation: { source: ' https://help.acme.example/faq/shipping%20times/ ' },
      want: { label: 'shipping times', type: 'WEB', location: 'help.acme.example' },
    },
    {
      name: 'a linked spreadsheet keeps its file type',
      citation: { source: 'https://files.example/prices.XLSX' },
      want: { type: 'XLS', location: 'files.example' },
    },
    {
      name: 'a page title wins over the label',
      citation: { source: 'https://acme.example/faq', pageTitle: '  Shipping FAQ ' },
      want: { label: 'Shipping FAQ', type: 'WEB' },
    },
    {
      name: 'plain text source',
      citation: { source: 'Q&A: opening hours' },
      want: { label: 'Q&A: opening hours', type: 'DOC', url: undefined, s3Uri: undefined, location: 'DOC' },
    },
    {
      name: 'empty source',
      citation: { source: '   ' },
      want: { label: 'Source', type: 'DOC', location: 'DOC' },
    },
    {
      name: 'a non-web scheme is not a link',
      citation: { source: 'mailto:help@acme.example' },
      want: { label: 'mailto:help@acme.example', url: undefined, type: 'DOC' },
    },
  ])('$name', ({ citation, want }) => {
    expect(buildCitationView(citation, 1)).toMatchObject(want);
  });

  it('numbers the citations from 1', () => {
    expect(buildCitationViews([{ source: 'a' }, { source: 'b' }]).map((v) => v.n)).toEqual([1, 2]);
  });
});

describe('cleanSnippet', () => {
  it.each([
    ['__EMPTY Price __EMPTY_12 10 USD', 'Price 10 USD'],
    ['Unnamed: 3 Size Unnamed:4 M', 'Size M'],
    ['Column1 Name Column_2 Value Column', 'Name Value'],
    ['Total ===== 40 ----- done ....', 'Total 40 done'],
    ['a | b || c', 'a b || c'],
    ['  lots\n\tof   space ', 'lots of space'],
    ['Columnist writes', 'Columnist writes'],
    ['__EMPTY ab', ''],
    [undefined, ''],
  ])('%j → %j', (input, output) => {
    expect(cleanSnippet(input)).toBe(output);
  });
});

describe('canOpenCitation', () => {
  const s3 = buildCitationView({ source: 's3://bucket/doc.pdf' }, 1);
  const web = buildCitationView({ source: 'https://a.example/x' }, 1);
  const text = buildCitationView({ source: 'Text snippet' }, 1);
  it.each([
    [web, undefined, true],
    [s3, 'bot1', true],
    [s3, undefined, false],
    [text, 'bot1', false],
  ])('%#', (view, chatbotId, expected) => {
    expect(canOpenCitation(view, chatbotId)).toBe(expected);
  });
});
