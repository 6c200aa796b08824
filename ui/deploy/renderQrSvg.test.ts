import { expect, it } from 'vitest';
import { renderQrSvg } from './renderQrSvg';

it('draws each dark cell as an 8-pixel square inside a 4-cell quiet zone', () => {
  const svg = renderQrSvg([
    [true, false],
    [false, true],
  ]);
  const doc = new DOMParser().parseFromString(svg, 'image/svg+xml').documentElement;
  expect(doc.namespaceURI).toBe('http://www.w3.org/2000/svg');
  expect([doc.getAttribute('width'), doc.getAttribute('height'), doc.getAttribute('viewBox')]).toEqual([
    '80',
    '80',
    '0 0 80 80',
  ]);
  expect(doc.getAttribute('shape-rendering')).toBe('crispEdges');
  const background = doc.querySelector(':scope > rect');
  expect([background?.getAttribute('width'), background?.getAttribute('fill')]).toEqual(['80', '#ffffff']);
  const group = doc.querySelector('g');
  expect(group?.getAttribute('fill')).toBe('#000000');
  expect(
    [...(group?.querySelectorAll('rect') ?? [])].map(
      (rect) => `${rect.getAttribute('x') ?? ''},${rect.getAttribute('y') ?? ''}`,
    ),
  ).toEqual(['32,32', '40,40']);
});
