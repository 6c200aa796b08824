import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { CONFIG_KEYS, loadProfile, parseEnvFile } from './profile';

const repoConfig = join(import.meta.dirname, '..', '..', 'config');

describe('parseEnvFile', () => {
  it('reads KEY=VALUE lines, skipping comments and blanks, keeping "=" inside values', () => {
    const text = '# comment\n\nA=1\r\n  B = two words \nC=x=y\nEMPTY=\n';
    expect(parseEnvFile(text)).toEqual({ A: '1', B: 'two words', C: 'x=y', EMPTY: '' });
  });

  it('refuses a line without a key', () => {
    expect(() => parseEnvFile('=value')).toThrow(/malformed/);
    expect(() => parseEnvFile('JUSTAKEY')).toThrow(/malformed/);
  });
});

describe('loadProfile', () => {
  it.each(['dev', 'release'])('finds every key in the %s profile', (profile) => {
    const values = loadProfile(repoConfig, profile);
    for (const key of CONFIG_KEYS) expect(values).toHaveProperty(key);
    expect(values.PALVINOR_PROFILE).toBe(profile);
    expect(values.PALVINOR_DEEP_LINK_SCHEME).toBe('palvinor');
  });

  it('names the keys a profile lacks', () => {
    const dir = mkdtempSync(join(tmpdir(), 'pv-profile-'));
    try {
      writeFileSync(join(dir, 'partial.env'), 'PALVINOR_API_BASE=http://x\n');
      expect(() => loadProfile(dir, 'partial')).toThrow(/lacks PALVINOR_API_HOST_PRIMARY/);
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });

  it('refuses a profile name that could leave the folder', () => {
    expect(() => loadProfile(repoConfig, '../dev')).toThrow(/bad profile name/);
  });
});
