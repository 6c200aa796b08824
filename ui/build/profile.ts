import { readFileSync } from 'node:fs';
import { join } from 'node:path';

/** Keys every profile file in config/ defines (the host's CMake reads the same files). */
export const CONFIG_KEYS = [
  'PALVINOR_API_BASE',
  'PALVINOR_API_HOST_PRIMARY',
  'PALVINOR_API_HOST_SECONDARY',
  'PALVINOR_WEBSITE',
  'PALVINOR_SITE_BASE',
  'PALVINOR_WIDGET_HOST',
  'PALVINOR_EDGE_HOST',
  'PALVINOR_STORAGE_DOMAIN',
  'PALVINOR_ASSET_HOST',
  'PALVINOR_UPDATE_MANIFEST_URL',
  'PALVINOR_UPDATE_PUBLIC_KEY',
  'PALVINOR_OAUTH_CLIENT_ID',
  'PALVINOR_OAUTH_AUTHORIZE_URL',
  'PALVINOR_DEEP_LINK_SCHEME',
] as const;

/** Parses KEY=VALUE lines; blank lines and lines starting with "#" are skipped. */
export function parseEnvFile(text: string): Record<string, string> {
  const values: Record<string, string> = {};
  for (const raw of text.split(/\r?\n/)) {
    const line = raw.trim();
    if (line === '' || line.startsWith('#')) continue;
    const eq = line.indexOf('=');
    if (eq <= 0) throw new Error(`config: malformed line "${line}"`);
    values[line.slice(0, eq).trim()] = line.slice(eq + 1).trim();
  }
  return values;
}

/**
 * Reads <configDir>/<profile>.env and checks it defines every key. The answer
 * also carries PALVINOR_PROFILE.
 */
export function loadProfile(configDir: string, profile: string): Record<string, string> {
  if (!/^[a-z]+$/.test(profile)) throw new Error(`config: bad profile name "${profile}"`);
  const file = join(configDir, `${profile}.env`);
  const values = parseEnvFile(readFileSync(file, 'utf8'));
  const missing = CONFIG_KEYS.filter((key) => !(key in values));
  if (missing.length > 0) throw new Error(`config: ${file} lacks ${missing.join(', ')}`);
  return { ...values, PALVINOR_PROFILE: profile };
}
