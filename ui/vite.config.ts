/// <reference types="vitest/config" />
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import react from '@vitejs/plugin-react';
import { defineConfig, type Plugin } from 'vite';

const uiDir = dirname(fileURLToPath(import.meta.url));

/** Keys every profile file in config/ must define (the host's CMake reads the same files). */
export const CONFIG_KEYS = [
  'PALVINOR_API_BASE',
  'PALVINOR_API_HOST_PRIMARY',
  'PALVINOR_API_HOST_SECONDARY',
  'PALVINOR_WEBSITE',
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

/** Reads config/<profile>.env (profile from PALVINOR_PROFILE, default "dev"). */
function loadProfile(): Record<string, string> {
  const profile = process.env.PALVINOR_PROFILE ?? 'dev';
  if (!/^[a-z]+$/.test(profile)) throw new Error(`config: bad profile name "${profile}"`);
  const file = join(uiDir, '..', 'config', `${profile}.env`);
  const values = parseEnvFile(readFileSync(file, 'utf8'));
  const missing = CONFIG_KEYS.filter((key) => !(key in values));
  if (missing.length > 0) throw new Error(`config: ${file} lacks ${missing.join(', ')}`);
  return { PALVINOR_PROFILE: profile, ...values };
}

/**
 * Puts the four brand images of ui/brand at /brand/* in the build output; the
 * dev server already serves them from the project root at the same paths.
 */
function brandImages(): Plugin {
  const brandDir = join(uiDir, 'brand');
  return {
    name: 'palvinor-brand-images',
    apply: 'build',
    generateBundle() {
      for (const name of readdirSync(brandDir)) {
        if (!/\.(png|jpg)$/.test(name)) continue;
        this.emitFile({
          type: 'asset',
          fileName: `brand/${name}`,
          source: readFileSync(join(brandDir, name)),
        });
      }
    },
  };
}

const profile = loadProfile();

export default defineConfig({
  base: '/',
  publicDir: false,
  plugins: [react(), brandImages()],
  define: Object.fromEntries(
    Object.entries(profile).map(([key, value]) => [`import.meta.env.${key}`, JSON.stringify(value)]),
  ),
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    assetsDir: 'assets',
    // The host embeds every file; a source map would only add weight.
    sourcemap: false,
    reportCompressedSize: false,
  },
  server: { host: '127.0.0.1', port: 9000, strictPort: true },
  preview: { host: '127.0.0.1', port: 9000, strictPort: true },
  test: {
    environment: 'jsdom',
    setupFiles: ['./test/setup.ts'],
    include: ['**/*.test.{ts,tsx}'],
    exclude: ['node_modules/**', 'dist/**'],
    css: false,
    restoreMocks: true,
    unstubGlobals: true,
  },
});
