import { config } from '../config';
import { errorText, invoke, isDesktopShell } from '../desktop';
import { isExpiring } from './tokenExpiry';

export const GOOGLE_NEEDS_DESKTOP = 'Google sign-in requires the desktop app';
const VERIFICATION_FAILED = 'Verification failed';

export interface TokenManagerOptions {
  /** Whether the native session commands are reachable. */
  inShell: boolean;
  /** Backend base URL, used for the e-mail code sign-in outside the shell. */
  apiBase: string;
}

/**
 * Holds the short-lived access token, in memory only, and gets fresh ones
 * from the native side, which keeps the refresh token to itself. All callers
 * share one refresh in flight, so a burst of requests with an expiring token
 * asks the native side once.
 */
export class TokenManager {
  private accessToken: string | null = null;
  private refreshInFlight: Promise<string | null> | null = null;
  /**
   * Bumped by `logout`, so a refresh that was already running cannot bring a
   * token back into memory after the user signed out.
   */
  private generation = 0;

  constructor(private readonly options: TokenManagerOptions) {}

  async getAccessToken(): Promise<string | null> {
    if (this.accessToken !== null && !isExpiring(this.accessToken)) return this.accessToken;
    return this.sharedRefresh();
  }

  /** After a 401: the held token is worthless, whatever its expiry says. */
  forceRefresh(): Promise<string | null> {
    this.accessToken = null;
    return this.sharedRefresh();
  }

  async bootstrap(): Promise<boolean> {
    if (!this.options.inShell) return false;
    try {
      if ((await invoke('has_session')) !== true) return false;
      return (await this.sharedRefresh()) !== null;
    } catch {
      return false;
    }
  }

  async completeLogin(email: string, otp: string): Promise<void> {
    if (this.options.inShell) {
      this.accessToken = await invoke<string>('verify_otp', { email, otp });
      return;
    }
    // Outside the shell there is no vault: the browser speaks to the backend
    // itself, and the refresh token in the answer is deliberately dropped.
    const response = await fetch(`${this.options.apiBase}/auth/verify/email`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', Accept: 'application/json' },
      body: JSON.stringify({ email, otp }),
    });
    const body = (await response.json()) as {
      message?: unknown;
      data?: { tokens?: { accessToken?: unknown } };
    };
    if (!response.ok) {
      throw new Error(typeof body.message === 'string' && body.message !== '' ? body.message : VERIFICATION_FAILED);
    }
    const token = body.data?.tokens?.accessToken;
    if (typeof token !== 'string') throw new Error(VERIFICATION_FAILED);
    this.accessToken = token;
  }

  async googleLoginAvailable(): Promise<boolean> {
    if (!this.options.inShell) return false;
    try {
      return (await invoke('google_login_available')) === true;
    } catch {
      return false;
    }
  }

  async loginWithGoogle(): Promise<void> {
    if (!this.options.inShell) throw new Error(GOOGLE_NEEDS_DESKTOP);
    this.accessToken = await invoke<string>('google_login');
  }

  async logout(): Promise<void> {
    this.accessToken = null;
    this.generation += 1;
    if (this.options.inShell) await invoke('logout');
  }

  private sharedRefresh(): Promise<string | null> {
    if (this.refreshInFlight) return this.refreshInFlight;
    const run = this.refreshOnce().finally(() => {
      this.refreshInFlight = null;
    });
    this.refreshInFlight = run;
    return run;
  }

  private async refreshOnce(): Promise<string | null> {
    if (!this.options.inShell) return null;
    const generation = this.generation;
    try {
      const token = await invoke<string>('refresh_session');
      if (generation === this.generation) this.accessToken = token;
    } catch (error) {
      // Only the end of the session drops the token; a network hiccup keeps
      // the old one, which may still be good for a few seconds.
      if (errorText(error).includes('SESSION_EXPIRED')) this.accessToken = null;
    }
    return this.accessToken;
  }
}

export const tokenManager = new TokenManager({ inShell: isDesktopShell, apiBase: config.apiBase });
