/**
 * Whether the backend can be reached, decided from what requests and probes
 * actually saw. `navigator.onLine` is no help here: under WebKitGTK, and for a
 * backend on the loopback, it says "online" whatever happens, so the browser's
 * own online and offline events are only hints to look again.
 *
 *   online ──failure──▶ checking ──probe fails──▶ offline ──timer or hint──▶ (probe)
 *     ▲                    │                        │
 *     └──── any answer ────┴──────── any answer ────┘
 *
 * While online a heartbeat probe runs now and then, so an idle window still
 * notices that the backend went away; while offline probes back off, with
 * jitter, up to a cap.
 */

export type ConnectionStatus = 'online' | 'checking' | 'offline';

export interface ConnectionState {
  status: ConnectionStatus;
  /** When the backend last answered anything (epoch milliseconds); null before the first answer. */
  lastConnectedAt: number | null;
  /** Probes that failed in a row; 0 while online. */
  failedProbes: number;
  /** A probe is on its way. */
  probing: boolean;
}

export interface BackoffPolicy {
  baseMs: number;
  capMs: number;
}

export const DEFAULT_BACKOFF: BackoffPolicy = { baseMs: 1_000, capMs: 30_000 };
export const HEARTBEAT_MS = 15_000;

/**
 * The wait before the next probe after `failures` failed ones: doubling from
 * the base up to the cap, then a random point in the upper half of that, so
 * windows that lost the backend together do not all come back in step, and
 * the wait never shrinks to nothing.
 */
export function backoffDelay(failures: number, random: () => number, policy: BackoffPolicy = DEFAULT_BACKOFF): number {
  const exponent = Math.min(Math.max(failures - 1, 0), 30);
  const ceiling = Math.min(policy.capMs, policy.baseMs * 2 ** exponent);
  return Math.round(ceiling / 2 + (random() * ceiling) / 2);
}

export interface ReachabilityOptions {
  /** Resolves true when the backend answered anything at all. Must not reject. */
  probe: () => Promise<boolean>;
  random?: () => number;
  backoff?: BackoffPolicy;
  heartbeatMs?: number;
}

type Listener = (state: ConnectionState) => void;

export class Reachability {
  private current: ConnectionState = { status: 'online', lastConnectedAt: null, failedProbes: 0, probing: false };
  private readonly listeners = new Set<Listener>();
  private timer: ReturnType<typeof setTimeout> | undefined;
  private running = false;
  /** Bumped whenever an outcome is settled, so a probe that started before it cannot undo it. */
  private epoch = 0;

  constructor(private readonly options: ReachabilityOptions) {}

  get state(): ConnectionState {
    return this.current;
  }

  subscribe(listener: Listener): () => void {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  }

  /** Starts the heartbeat (or the retries, when already offline). */
  start(): void {
    if (this.running) return;
    this.running = true;
    if (this.current.status === 'online') this.schedule(this.heartbeatMs());
    else void this.probe();
  }

  /** Stops every timer; results of probes still running are dropped. */
  stop(): void {
    this.running = false;
    this.epoch += 1;
    this.clearTimer();
    if (this.current.probing) this.set({ probing: false });
  }

  /** A request got an answer, whatever its status: the backend is there. */
  reportAnswer(): void {
    this.epoch += 1;
    this.clearTimer();
    this.set({ status: 'online', lastConnectedAt: Date.now(), failedProbes: 0, probing: false });
    if (this.running) this.schedule(this.heartbeatMs());
  }

  /** A request could not reach the backend (refused, reset, timed out). Heard only while started. */
  reportFailure(): void {
    if (!this.running || this.current.status !== 'online') return;
    this.set({ status: 'checking' });
    void this.probe();
  }

  /** Look again now: "Retry now", the machine woke up, the window got the focus, the browser's hints. */
  probeNow(): void {
    if (this.current.probing) return;
    this.clearTimer();
    void this.probe();
  }

  private async probe(): Promise<void> {
    const epoch = ++this.epoch;
    this.set({ probing: true });
    const reached = await this.options.probe().catch(() => false);
    if (epoch !== this.epoch) return;
    if (reached) {
      this.reportAnswer();
      return;
    }
    if (this.current.status === 'online') {
      // A heartbeat missed: look once more before telling anyone.
      this.set({ status: 'checking', probing: false });
      void this.probe();
      return;
    }
    const failedProbes = this.current.failedProbes + 1;
    this.set({ status: 'offline', failedProbes, probing: false });
    if (this.running) {
      this.schedule(backoffDelay(failedProbes, this.options.random ?? Math.random, this.options.backoff));
    }
  }

  private heartbeatMs(): number {
    return this.options.heartbeatMs ?? HEARTBEAT_MS;
  }

  private schedule(ms: number): void {
    this.clearTimer();
    this.timer = setTimeout(() => {
      this.timer = undefined;
      void this.probe();
    }, ms);
  }

  private clearTimer(): void {
    if (this.timer !== undefined) clearTimeout(this.timer);
    this.timer = undefined;
  }

  private set(patch: Partial<ConnectionState>): void {
    this.current = { ...this.current, ...patch };
    for (const listener of this.listeners) listener(this.current);
  }
}
