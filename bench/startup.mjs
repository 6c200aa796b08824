// Start-up and memory at rest of the app beside the floor and a Chromium-class
// shell, interleaved in one run with medians. Run inside scripts/desktop-session
// (bench/run.mjs does): node bench/startup.mjs RUNS
import { join } from 'node:path';
import { signIn } from '../e2e/lib/browser.mjs';
import { MARKS, START_STEPS, startApp, startChromium, startFloor } from './lib/candidates.mjs';
import { median, pssMb, descendants, sleep } from './lib/procs.mjs';
import { clearSession, storeSession } from './lib/session.mjs';

const REST_MS = 3000;
const OWNER = 'owner@example.com';

async function signInChromium(page, code) {
  await signIn(page, OWNER, code);
  await page.evaluate(
    (mark) =>
      new Promise((resolve) => {
        if (performance.getEntriesByName(mark).length) return resolve();
        new PerformanceObserver(() => performance.getEntriesByName(mark).length && resolve()).observe({ type: 'mark' });
      }),
    MARKS.frame,
  );
}

async function memoryAtRest(running) {
  await sleep(REST_MS);
  const pids = descendants(running.child.pid);
  return { pssMb: pssMb(pids), processes: pids.length };
}

/**
 * Answers { startup: {candidate: {signIn, frame}}, memory: {candidate: …}, samples }.
 */
function frameBreakdown(samples, mid) {
  const stretches = { navigation: [], scriptRan: [], token: [], user: [], painted: [] };
  samples.appFrame.forEach((frame, i) => {
    const [check, token, user] = samples.appFrameSteps[i];
    const navigation = samples.appFrameNavigation[i];
    stretches.navigation.push(navigation);
    stretches.scriptRan.push(check - navigation);
    stretches.token.push(token - check);
    stretches.user.push(user - token);
    stretches.painted.push(frame - user);
  });
  return {
    'process start → navigation start (host, web process)': mid(stretches.navigation),
    'navigation → session check (page, bundle, first render)': mid(stretches.scriptRan),
    'session check → token (has_session, refresh)': mid(stretches.token),
    'token → user ("/auth/me")': mid(stretches.user),
    'user → frame painted (frame chunk, render, paint)': mid(stretches.painted),
  };
}

export async function benchStartup({ repo, build, runs, sandboxUrl, uiUrl, code }) {
  const app = join(repo, build, 'src', 'palvinor');
  const floor = join(repo, build, 'bench', 'palvinor-floor');
  const harness = join(repo, build, 'src', 'palvinor-commands');
  const samples = {
    appSignIn: [],
    // The sign-in screen painted and taken over by the app: it answers input.
    appSignInReady: [],
    appFrame: [],
    // Along the stored session's start: [session check began, token, user] (START_STEPS).
    appFrameSteps: [],
    appFrameNavigation: [],
    floor: [],
    // The floor with the web process sandbox the app runs with.
    floorSandboxed: [],
    chromiumSignIn: [],
    chromiumSignInReady: [],
    appMemory: [],
    floorMemory: [],
    floorSandboxedMemory: [],
    chromiumMemory: [],
    // Process start to the page's navigation start: the host's and the engine's share.
    appNavigation: [],
    floorNavigation: [],
    chromiumNavigation: [],
  };
  const errors = {};
  const attempt = async (name, body) => {
    try {
      await body();
    } catch (error) {
      errors[name] = String(error.message ?? error).split('\n')[0];
    }
  };

  for (let i = 0; i < runs; i++) {
    await attempt('appSignIn', async () => {
      clearSession();
      const run = await startApp(app, [MARKS.signIn, MARKS.signInReady]);
      samples.appSignIn.push(run.startupMs);
      samples.appSignInReady.push(run.laterMs[0]);
      samples.appNavigation.push(run.navigationMs);
      await run.stop();
    });
    await attempt('floor', async () => {
      const run = await startFloor(floor);
      samples.floor.push(run.startupMs);
      samples.floorNavigation.push(run.navigationMs);
      samples.floorMemory.push(await memoryAtRest(run));
      await run.stop();
    });
    await attempt('floorSandboxed', async () => {
      const run = await startFloor(floor, { sandbox: true });
      samples.floorSandboxed.push(run.startupMs);
      samples.floorSandboxedMemory.push(await memoryAtRest(run));
      await run.stop();
    });
    await attempt('chromiumSignIn', async () => {
      const run = await startChromium({ repo, url: `${uiUrl}/`, marks: [MARKS.signIn, MARKS.signInReady] });
      samples.chromiumSignIn.push(run.startupMs);
      samples.chromiumSignInReady.push(run.laterMs[0]);
      samples.chromiumNavigation.push(run.navigationMs);
      await signInChromium(run.page, code);
      samples.chromiumMemory.push(await memoryAtRest(run));
      await run.stop();
    });
    await attempt('appFrame', async () => {
      await storeSession({ harness, sandboxUrl, code, email: OWNER });
      const run = await startApp(app, [MARKS.frame, ...Object.values(START_STEPS)]);
      samples.appFrame.push(run.startupMs);
      samples.appFrameSteps.push(run.laterMs);
      samples.appFrameNavigation.push(run.navigationMs);
      samples.appMemory.push(await memoryAtRest(run));
      await run.stop();
    });
  }
  clearSession();

  const mid = (list) => (list.length ? median(list) : null);
  const midMemory = (list) =>
    list.length ? { pssMb: median(list.map((m) => m.pssMb)), processes: median(list.map((m) => m.processes)) } : null;
  return {
    runs,
    startupMs: {
      palvinor: {
        signIn: mid(samples.appSignIn),
        signInReady: mid(samples.appSignInReady),
        frame: mid(samples.appFrame),
      },
      floor: { page: mid(samples.floor), sandboxedPage: mid(samples.floorSandboxed) },
      chromium: { signIn: mid(samples.chromiumSignIn), signInReady: mid(samples.chromiumSignInReady), frame: null },
    },
    // Where the signed-in frame's time goes: medians of each stretch, from process start.
    frameBreakdownMs: frameBreakdown(samples, mid),
    navigationStartMs: {
      palvinor: mid(samples.appNavigation),
      floor: mid(samples.floorNavigation),
      chromium: mid(samples.chromiumNavigation),
    },
    memory: {
      palvinor: midMemory(samples.appMemory),
      floor: midMemory(samples.floorMemory),
      floorSandboxed: midMemory(samples.floorSandboxedMemory),
      chromium: midMemory(samples.chromiumMemory),
    },
    samples,
    errors,
  };
}
