import { expect, it } from 'vitest';
import { config } from './config';

it('carries the build profile’s values (dev by default)', () => {
  expect(config.profile).toBe('dev');
  expect(config.apiBase).toMatch(/^http:\/\/127\.0\.0\.1:\d+$/);
  expect(config.deepLinkScheme).toBe('palvinor');
  expect(Object.isFrozen(config)).toBe(true);
});
