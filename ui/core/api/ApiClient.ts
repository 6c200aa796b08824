import { config } from '../config';
import { type TokenManager, tokenManager } from '../auth/tokenManager';
import { reachability } from '../connection/connection';
import { ApiError, errorBodyMessage, SESSION_EXPIRED_MESSAGE } from './ApiError';
import { NetworkError } from './NetworkError';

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

/** What the client tells about each request's fate; the connection state listens. */
export interface ReachabilityReporter {
  reportAnswer(): void;
  reportFailure(): void;
}

export interface ApiClientOptions {
  /** How long a request may go without its answer; for raw answers, without the response head. */
  timeoutMs?: number;
  /** The same for file uploads, whose head comes only once the whole file is sent. */
  uploadTimeoutMs?: number;
  reachability?: ReachabilityReporter;
}

export const REQUEST_TIMEOUT_MS = 30_000;
export const UPLOAD_TIMEOUT_MS = 300_000;

const nobodyListens: ReachabilityReporter = { reportAnswer: () => undefined, reportFailure: () => undefined };

/** The UI's one client of the backend. */
export class ApiClient {
  constructor(
    readonly baseUrl: string,
    private readonly tokens: TokenManager,
    private readonly options: ApiClientOptions = {},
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

    const timeoutMs = hasFiles
      ? (this.options.uploadTimeoutMs ?? UPLOAD_TIMEOUT_MS)
      : (this.options.timeoutMs ?? REQUEST_TIMEOUT_MS);
    // A raw answer is read by the caller for as long as it takes (a stream, a
    // download): only its head is timed. A JSON answer is timed to its end.
    let attempt = this.send(url, init, timeoutMs);
    let response = await attempt.response;
    if (response.status === 401 && withAuth) {
      attempt.settle();
      const token = await this.tokens.forceRefresh();
      if (token === null) throw new ApiError(SESSION_EXPIRED_MESSAGE, 401);
      headers.set('Authorization', `Bearer ${token}`);
      // One resend only; a second 401 is reported like any other error.
      attempt = this.send(url, init, timeoutMs);
      response = await attempt.response;
    }
    if (raw) {
      attempt.settle();
      return response;
    }

    const parsed: unknown = await attempt.read(() => response.json());
    if (!response.ok) throw new ApiError(errorBodyMessage(parsed), response.status, parsed);
    return parsed;
  }

  /**
   * One fetch with a deadline. `settle` stops the clock; `read` runs the body's
   * reading under it and then stops it. Answers and failures are reported to
   * the connection state; a failure becomes a `NetworkError`.
   */
  private send(url: string, init: RequestInit, timeoutMs: number) {
    const reporter = this.options.reachability ?? nobodyListens;
    const controller = new AbortController();
    let timedOut = false;
    const timer = setTimeout(() => {
      timedOut = true;
      controller.abort();
    }, timeoutMs);
    const settle = () => {
      clearTimeout(timer);
    };
    const failure = () => {
      settle();
      reporter.reportFailure();
      return new NetworkError(timedOut);
    };
    const response = fetch(url, { ...init, signal: controller.signal }).then(
      (answer) => {
        reporter.reportAnswer();
        return answer;
      },
      () => {
        throw failure();
      },
    );
    const read = async <T>(body: () => Promise<T>): Promise<T> => {
      try {
        return await body();
      } catch (error) {
        // A body that breaks off (or runs out of time) is a lost connection; one that is not JSON is not.
        if (timedOut || (error instanceof TypeError && !(error instanceof SyntaxError))) throw failure();
        throw error;
      } finally {
        settle();
      }
    };
    return { response, settle, read };
  }
}

export const api = new ApiClient(config.apiBase, tokenManager, { reachability });
