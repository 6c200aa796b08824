import { describe, expect, it } from 'vitest';
import { botAvatarColor, botInitials } from './avatar';

describe('bot avatar', () => {
  it.each([
    ['Acme Support', 'AS'],
    ['  harbor   hr helper ', 'HH'],
    ['Nimbus', 'N'],
    ['élan vital', 'ÉV'],
    ['', ''],
  ])('initials of %j are %j', (name, initials) => {
    expect(botInitials(name)).toBe(initials);
  });

  it('cycles the five colours by list position', () => {
    expect([0, 1, 4, 5, 7].map(botAvatarColor)).toEqual(['#1B6FB8', '#004790', '#16588E', '#1B6FB8', '#0A2E5C']);
  });
});
