import { expect, it } from 'vitest';
import { config } from './config';

it('carries the build profile’s values', () => {
  expect(['dev', 'release']).toContain(config.profile);
  expect(config.version).toMatch(/^\d+\.\d+\.\d+/);
  expect(config.apiBase).toMatch(/^https?:\/\/[^/]+$/);
  expect(config.deepLinkScheme).toBe('palvinor');
  expect(Object.isFrozen(config)).toBe(true);
});
