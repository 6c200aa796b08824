/// <reference types="vitest/config" />
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import react from '@vitejs/plugin-react';
import { defineConfig, type Plugin } from 'vite';
import { loadProjectVersion } from './build/cmakeVersion.ts';
import { loadProfile } from './build/profile.ts';

const uiDir = dirname(fileURLToPath(import.meta.url));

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

// PALVINOR_PROFILE picks config/<profile>.env at the repository root ("dev" by default).
const profile = loadProfile(join(uiDir, '..', 'config'), process.env.PALVINOR_PROFILE ?? 'dev');
// The release number is written once, in the host's CMake project(); tests get the same value.
const version = loadProjectVersion(join(uiDir, '..', 'CMakeLists.txt'));
// A build for a system package manager (the host's PALVINOR_SYSTEM_PACKAGE) leaves updates to it.
const selfUpdate = process.env.PALVINOR_SYSTEM_PACKAGE === 'ON' ? 'false' : 'true';

export default defineConfig({
  base: '/',
  publicDir: false,
  plugins: [react(), brandImages()],
  define: Object.fromEntries(
    Object.entries({ ...profile, PALVINOR_VERSION: version, PALVINOR_SELF_UPDATE: selfUpdate }).map(([key, value]) => [
      `import.meta.env.${key}`,
      JSON.stringify(value),
    ]),
  ),
  build: {
    // The package build keeps its release UI apart, so the dev build's dist/ stays as it is.
    outDir: process.env.PALVINOR_UI_OUT_DIR ?? 'dist',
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
