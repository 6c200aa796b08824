import { config } from '../config';
import { type TokenManager, tokenManager } from '../auth/tokenManager';
import { ApiError, errorBodyMessage, SESSION_EXPIRED_MESSAGE } from './ApiError';

/** The backend's answer: the payload in `data`, a readable `message` beside it. */
export interface Envelope<T = unknown> {
  data: T;
  message?: string;
}

export interface RequestOptions {
  /** The body is a multipart form and goes out as it is. */
  hasFiles?: boolean;
  /** Attach the bearer token and recover once from a 401; true unless said otherwise. */
  withAuth?: boolean;
  /** Hand back the response itself, unparsed and unchecked. */
  raw?: boolean;
}

type Method = 'GET' | 'POST' | 'PATCH' | 'PUT' | 'DELETE';

/** The UI's one client of the backend. */
export class ApiClient {
  constructor(
    readonly baseUrl: string,
    private readonly tokens: TokenManager,
  ) {}

  get<T = Envelope>(path: string): Promise<T> {
    return this.request<T>('GET', path);
  }

  /** The caller must check the status itself. */
  getRaw(path: string): Promise<Response> {
    return this.request('GET', path, undefined, { raw: true });
  }

  post<T = Envelope>(path: string, body?: unknown, options: Omit<RequestOptions, 'raw'> = {}): Promise<T> {
    return this.request<T>('POST', path, body, options);
  }

  patch<T = Envelope>(path: string, body?: unknown): Promise<T> {
    return this.request<T>('PATCH', path, body);
  }

  put<T = Envelope>(path: string, body?: unknown): Promise<T> {
    return this.request<T>('PUT', path, body);
  }

  /** DELETE may carry a JSON body (bulk deletions). */
  delete<T = Envelope>(path: string, body?: unknown): Promise<T> {
    return this.request<T>('DELETE', path, body);
  }

  /** A POST whose answer is read by the caller as it arrives. */
  stream(path: string, body?: unknown): Promise<Response> {
    return this.request('POST', path, body, { raw: true });
  }

  async buildHeaders(hasFiles = false, withAuth = true): Promise<Headers> {
    const headers = new Headers({ Accept: 'application/json' });
    // A multipart form brings its own content type with the boundary.
    if (!hasFiles) headers.set('Content-Type', 'application/json');
    if (withAuth) {
      const token = await this.tokens.getAccessToken();
      if (token !== null) headers.set('Authorization', `Bearer ${token}`);
    }
    return headers;
  }

  request(method: Method, path: string, body: unknown, options: RequestOptions & { raw: true }): Promise<Response>;
  request<T = Envelope>(method: Method, path: string, body?: unknown, options?: RequestOptions): Promise<T>;
  async request(method: Method, path: string, body?: unknown, options: RequestOptions = {}): Promise<unknown> {
    const { hasFiles = false, withAuth = true, raw = false } = options;
    const headers = await this.buildHeaders(hasFiles, withAuth);
    const init: RequestInit = { method, headers };
    if (body !== undefined) init.body = hasFiles ? (body as BodyInit) : JSON.stringify(body);
    const url = this.baseUrl + path;

    let response = await fetch(url, init);
    if (response.status === 401 && withAuth) {
      const token = await this.tokens.forceRefresh();
      if (token === null) throw new ApiError(SESSION_EXPIRED_MESSAGE, 401);
      headers.set('Authorization', `Bearer ${token}`);
      // One resend only; a second 401 is reported like any other error.
      response = await fetch(url, init);
    }
    if (raw) return response;

    const parsed: unknown = await response.json();
    if (!response.ok) throw new ApiError(errorBodyMessage(parsed), response.status, parsed);
    return parsed;
  }
}

export const api = new ApiClient(config.apiBase, tokenManager);
