import { describe, expect, it } from 'vitest';
import { hasMapTarget, mapsSearchUrl } from './mapLink';

const search = 'https://www.google.com/maps/search/?api=1&query=';

describe('map link', () => {
  it.each([
    [
      'coordinates before any address',
      { id: 'a', addressLat: 40.748441, addressLon: -73.985664, addressCanonical: '350 5th Ave', customerAddress: 'x' },
      `${search}40.748441,-73.985664`,
    ],
    [
      'the canonical address, encoded',
      { id: 'b', addressCanonical: '350 5th Ave, New York', customerAddress: 'fifth' },
      `${search}350%205th%20Ave%2C%20New%20York`,
    ],
    [
      'one coordinate alone is not a place',
      { id: 'c', addressLat: 1, customerAddress: 'Unit 4 & 5 #2' },
      `${search}Unit%204%20%26%205%20%232`,
    ],
    ['nothing to look up', { id: 'd', customerAddress: null }, search],
  ])('%s', (_, appointment, url) => {
    expect(mapsSearchUrl(appointment)).toBe(url);
  });

  it('offers the link only with something to look up', () => {
    expect(hasMapTarget({ id: 'd', customerAddress: null })).toBe(false);
    expect(hasMapTarget({ id: 'e', addressLat: 0, addressLon: 0 })).toBe(true);
  });
});
