import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { backoffDelay, type ConnectionStatus, Reachability } from './reachability';

/** A probe the test answers: each call waits for `answer(true|false)`. */
function scriptedProbe() {
  const pending: ((reached: boolean) => void)[] = [];
  const probe = vi.fn(
    () =>
      new Promise<boolean>((resolve) => {
        pending.push(resolve);
      }),
  );
  const answer = async (reached: boolean) => {
    const next = pending.shift();
    if (!next) throw new Error('no probe is waiting');
    next(reached);
    await vi.advanceTimersByTimeAsync(0);
  };
  return { probe, answer, waiting: () => pending.length };
}

function monitor(random = () => 0) {
  const scripted = scriptedProbe();
  const reach = new Reachability({ probe: scripted.probe, random, heartbeatMs: 15_000 });
  const seen: ConnectionStatus[] = [];
  reach.subscribe((state) => {
    if (seen.at(-1) !== state.status) seen.push(state.status);
  });
  return { reach, seen, ...scripted };
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date('2026-03-02T15:07:00'));
});
afterEach(() => {
  vi.useRealTimers();
});

describe('backoffDelay', () => {
  it.each([
    { failures: 1, random: 0, ms: 500 },
    { failures: 1, random: 1, ms: 1_000 },
    { failures: 3, random: 0, ms: 2_000 },
    { failures: 5, random: 0.5, ms: 12_000 },
    { failures: 6, random: 1, ms: 30_000 },
    { failures: 60, random: 0, ms: 15_000 },
    { failures: 60, random: 1, ms: 30_000 },
  ])('after $failures failures with jitter $random waits $ms ms', ({ failures, random, ms }) => {
    expect(backoffDelay(failures, () => random)).toBe(ms);
  });
});

describe('Reachability', () => {
  it('confirms a failure before going offline, backs off between probes and comes back on the first answer', async () => {
    const { reach, seen, probe, answer } = monitor();
    reach.start();
    reach.reportAnswer();
    reach.reportFailure();
    expect(reach.state.status).toBe('checking');
    await answer(false);
    expect(reach.state).toMatchObject({ status: 'offline', failedProbes: 1 });

    // With no jitter the waits are 500 ms, then 1 s, then 2 s.
    for (const [wait, failures] of [
      [500, 2],
      [1_000, 3],
    ] as const) {
      await vi.advanceTimersByTimeAsync(wait - 1);
      expect(probe).toHaveBeenCalledTimes(failures - 1);
      await vi.advanceTimersByTimeAsync(1);
      await answer(false);
      expect(reach.state.failedProbes).toBe(failures);
    }
    vi.setSystemTime(new Date('2026-03-02T15:09:00'));
    await vi.advanceTimersByTimeAsync(2_000);
    await answer(true);
    expect(reach.state).toMatchObject({ status: 'online', failedProbes: 0 });
    expect(new Date(reach.state.lastConnectedAt ?? 0).getMinutes()).toBe(9);
    expect(seen).toEqual(['online', 'checking', 'offline', 'online']);
    reach.stop();
  });

  it('notices a backend gone while nothing asks it, through the heartbeat', async () => {
    const { reach, probe, answer } = monitor();
    reach.start();
    await vi.advanceTimersByTimeAsync(14_999);
    expect(probe).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    await answer(true);
    expect(reach.state.status).toBe('online');
    await vi.advanceTimersByTimeAsync(15_000);
    await answer(false);
    // One missed heartbeat is looked at again before anyone is told.
    expect(reach.state.status).toBe('checking');
    await answer(false);
    expect(reach.state.status).toBe('offline');
    reach.stop();
  });

  it('"Retry now" probes at once instead of waiting out the backoff, and only once while a probe runs', async () => {
    const { reach, probe, answer, waiting } = monitor(() => 1);
    reach.start();
    reach.reportFailure();
    await answer(false);
    expect(reach.state.status).toBe('offline');
    const calls = probe.mock.calls.length;
    reach.probeNow();
    reach.probeNow();
    expect(probe).toHaveBeenCalledTimes(calls + 1);
    expect(waiting()).toBe(1);
    await answer(true);
    expect(reach.state.status).toBe('online');
    reach.stop();
  });

  it('an answer that arrives while a probe runs wins over that probe’s late failure', async () => {
    const { reach, answer } = monitor();
    reach.start();
    reach.reportFailure();
    reach.reportAnswer();
    await answer(false);
    expect(reach.state.status).toBe('online');
    reach.stop();
  });

  it('stops probing once stopped', async () => {
    const { reach, probe, answer } = monitor();
    reach.start();
    reach.reportFailure();
    await answer(false);
    reach.stop();
    await vi.advanceTimersByTimeAsync(120_000);
    expect(probe).toHaveBeenCalledTimes(1);
  });
});
