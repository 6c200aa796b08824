/**
 * Build-time configuration. The values come from config/<profile>.env at the
 * repository root (profile chosen by PALVINOR_PROFILE when building, "dev" by
 * default); there is no run-time configuration.
 */
export interface AppConfig {
  /** The release number, x.y.z, from the host's CMake project. */
  readonly version: string;
  /** "dev" or "release". */
  readonly profile: string;
  /** Backend base URL, without a trailing slash. */
  readonly apiBase: string;
  readonly apiHostPrimary: string;
  readonly apiHostSecondary: string;
  /** Product web site, e.g. for the terms and privacy pages. */
  readonly website: string;
  /** Where share pages, the widget script and the chat box are served, without a trailing slash. */
  readonly siteBase: string;
  readonly widgetHost: string;
  readonly edgeHost: string;
  readonly storageDomain: string;
  readonly assetHost: string;
  readonly updateManifestUrl: string;
  readonly updatePublicKey: string;
  readonly oauthClientId: string;
  readonly oauthAuthorizeUrl: string;
  readonly deepLinkScheme: string;
  /** False in builds for a system package manager: it brings updates, the app does not check. */
  readonly selfUpdate: boolean;
}

export const config: AppConfig = Object.freeze({
  version: import.meta.env.PALVINOR_VERSION,
  profile: import.meta.env.PALVINOR_PROFILE,
  apiBase: import.meta.env.PALVINOR_API_BASE.replace(/\/+$/, ''),
  apiHostPrimary: import.meta.env.PALVINOR_API_HOST_PRIMARY,
  apiHostSecondary: import.meta.env.PALVINOR_API_HOST_SECONDARY,
  website: import.meta.env.PALVINOR_WEBSITE.replace(/\/+$/, ''),
  siteBase: import.meta.env.PALVINOR_SITE_BASE.replace(/\/+$/, ''),
  widgetHost: import.meta.env.PALVINOR_WIDGET_HOST,
  edgeHost: import.meta.env.PALVINOR_EDGE_HOST,
  storageDomain: import.meta.env.PALVINOR_STORAGE_DOMAIN,
  assetHost: import.meta.env.PALVINOR_ASSET_HOST,
  updateManifestUrl: import.meta.env.PALVINOR_UPDATE_MANIFEST_URL,
  updatePublicKey: import.meta.env.PALVINOR_UPDATE_PUBLIC_KEY,
  oauthClientId: import.meta.env.PALVINOR_OAUTH_CLIENT_ID,
  oauthAuthorizeUrl: import.meta.env.PALVINOR_OAUTH_AUTHORIZE_URL,
  deepLinkScheme: import.meta.env.PALVINOR_DEEP_LINK_SCHEME,
  selfUpdate: import.meta.env.PALVINOR_SELF_UPDATE !== 'false',
});
