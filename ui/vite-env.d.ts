/// <reference types="vite/client" />

/**
 * Build-time configuration, filled in by vite.config.ts from config/<profile>.env,
 * and the release number from the project() VERSION of the repository's CMakeLists.txt.
 */
interface ImportMetaEnv {
  readonly PALVINOR_VERSION: string;
  readonly PALVINOR_PROFILE: string;
  readonly PALVINOR_API_BASE: string;
  readonly PALVINOR_API_HOST_PRIMARY: string;
  readonly PALVINOR_API_HOST_SECONDARY: string;
  readonly PALVINOR_WEBSITE: string;
  readonly PALVINOR_SITE_BASE: string;
  readonly PALVINOR_WIDGET_HOST: string;
  readonly PALVINOR_EDGE_HOST: string;
  readonly PALVINOR_STORAGE_DOMAIN: string;
  readonly PALVINOR_ASSET_HOST: string;
  readonly PALVINOR_UPDATE_MANIFEST_URL: string;
  readonly PALVINOR_UPDATE_PUBLIC_KEY: string;
  readonly PALVINOR_OAUTH_CLIENT_ID: string;
  readonly PALVINOR_OAUTH_AUTHORIZE_URL: string;
  readonly PALVINOR_DEEP_LINK_SCHEME: string;
  /** "false" in builds for a system package manager, which owns updates. */
  readonly PALVINOR_SELF_UPDATE: string;
}

interface ImportMeta {
  readonly env: ImportMetaEnv;
}
