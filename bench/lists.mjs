// Lists at real data volumes in the real app (WebKitWebDriver), signed in as
// the sandbox's large account (`--seed large`): for each list view and the
// long transcript, the time from the list's answer arriving to its first rows
// painted, the longest gap between frames while scrolling to the end, and the
// memory the view adds over the signed-in rest. Each view gets a fresh start,
// so one view's cache does not count towards the next. Also the sandbox's own
// answer times for those lists. Run inside scripts/desktop-session.
import { join } from 'node:path';
import { openView } from '../e2e/lib/app-flows.mjs';
import { launchApp } from '../e2e/lib/real-app.mjs';
import { descendants, median, pssMb, sleep } from './lib/procs.mjs';
import { accessToken, clearSession, storeSession } from './lib/session.mjs';

export const LARGE_ACCOUNT = 'large@example.com';
const REST_MS = 3000;
// The support bot's stable id (sandbox/seed/large_seed.cpp) and its long conversation.
const SUPPORT_BOT = '5a2000000000000000000002';
const VISITORS_BOT = '5a2000000000000000000003';
const LONG_CONVERSATION = '5a2100000000000000000001';

/**
 * What each measurement opens: the sidebar entry, then optionally a click in
 * it; the rows that count as painted; the request whose answer they show.
 */
const LISTS = [
  {
    name: 'conversation inbox',
    view: 'Conversation',
    rows: '.pv-inbox .pv-inbox-row:not(.pv-row-placeholder)',
    answer: '/conversations?',
  },
  {
    name: 'long transcript (5,000 messages)',
    view: 'Conversation',
    open: '.pv-inbox .pv-inbox-row .pv-row-main',
    rows: '.pv-thread .pv-msg',
    answer: `/conversations/${LONG_CONVERSATION}`,
  },
  {
    name: 'chat logs',
    view: 'Chat logs',
    rows: '.pv-view .pv-table tbody tr:not([aria-hidden])',
    answer: '/conversations?',
  },
  { name: 'leads', view: 'Leads', rows: '.pv-view .pv-table tbody tr:not([aria-hidden])', answer: '/leads?' },
  {
    name: 'knowledge documents',
    view: 'Knowledge',
    rows: '.pv-kn-table tbody tr:not([aria-hidden])',
    answer: '/crawl/documents?',
  },
];

// In the page: watch for the rows, and note when the frame that shows them has painted.
const ARM = `
  performance.setResourceTimingBufferSize(100000);
  performance.clearResourceTimings();
  const [rows] = arguments;
  window.__bench = { painted: null };
  const done = () => {
    if (window.__bench.painted !== null || !document.querySelector(rows)) return false;
    window.__bench.painted = -1;
    requestAnimationFrame(() => setTimeout(() => (window.__bench.painted = performance.now()), 0));
    return true;
  };
  if (!done()) {
    const watch = new MutationObserver(() => done() && watch.disconnect());
    watch.observe(document.body, { childList: true, subtree: true });
  }
  return true;`;

// In the page: the answer's arrival (the last matching request's responseEnd) to the paint.
const ANSWER_TO_PAINT = `
  const [answer] = arguments;
  const entry = performance.getEntriesByType('resource').filter((e) => e.name.includes(answer)).at(-1);
  return entry ? window.__bench.painted - entry.responseEnd : null;`;

// In the page: scrolls the rows' own scroller from its top to its end, a
// viewport per frame (a fast drag of the scroll bar), and answers the longest
// gap between two frames.
const SCROLL_TO_END = `
  const [rows] = arguments;
  let scroller = document.querySelector(rows);
  while (scroller && !(scroller.scrollHeight > scroller.clientHeight + 1 &&
    /(auto|scroll)/.test(getComputedStyle(scroller).overflowY))) scroller = scroller.parentElement;
  if (!scroller) return { longestGapMs: null, frames: 0, heightPx: 0 };
  scroller.scrollTop = 0;
  return new Promise((resolve) => {
    let last = null;
    let longest = 0;
    let frames = 0;
    const started = performance.now();
    const step = (now) => {
      if (last !== null) longest = Math.max(longest, now - last);
      last = now;
      frames += 1;
      const atEnd = scroller.scrollTop + scroller.clientHeight >= scroller.scrollHeight - 2;
      if (atEnd || now - started > 25000) {
        resolve({ longestGapMs: longest, frames, heightPx: scroller.scrollHeight, reachedEnd: atEnd });
        return;
      }
      scroller.scrollTop += scroller.clientHeight;
      requestAnimationFrame(step);
    };
    requestAnimationFrame(() => requestAnimationFrame(step));
  });`;

function appPss(app) {
  const pids = descendants(app.driverPid).filter((pid) => pid !== app.driverPid);
  return pssMb(pids);
}

async function measureList(list) {
  const app = await launchApp({ open: false });
  try {
    const { session } = app;
    await session.navigate('app://localhost/index.html');
    await session.waitFor(`return performance.getEntriesByName('palvinor:frame-painted').length > 0`, {
      timeout: 30000,
      message: 'the signed-in frame',
    });
    await sleep(REST_MS);
    const restMb = appPss(app);
    await session.exec(ARM, list.rows);
    await openView(session, list.view);
    if (list.open) {
      await session.waitFor(`return !!document.querySelector(arguments[0])`, { message: list.open }, list.open);
      await session.exec(ARM, list.rows);
      await session.exec(`document.querySelector(arguments[0]).click(); return true;`, list.open);
    }
    await session.waitFor(`return window.__bench.painted > 0`, { timeout: 60000, message: `${list.name} rows` });
    const answerToPaintMs = await session.exec(ANSWER_TO_PAINT, list.answer);
    const rowsShown = await session.exec(`return document.querySelectorAll(arguments[0]).length`, list.rows);
    const scroll = await session.exec(SCROLL_TO_END, list.rows);
    await sleep(1000);
    return { answerToPaintMs, rowsShown, ...scroll, addedMb: appPss(app) - restMb, restMb };
  } finally {
    await app.close();
  }
}

/** The sandbox's answer times at this size, over the loopback, medians of 5. */
async function sandboxAnswers({ sandboxUrl, code }) {
  const token = await accessToken({ sandboxUrl, code, email: LARGE_ACCOUNT });
  const page = (bot) => `chatbotId=${bot}&page=1&limit=50&sortBy=createdAt&sortOrder=desc`;
  const calls = {
    'conversations (10,000)': `/conversations?${page(SUPPORT_BOT)}`,
    'chat logs (20,000)': `/conversations?${page(VISITORS_BOT)}`,
    'leads (10,000)': `/leads?${page(SUPPORT_BOT)}`,
    'documents (2,000)': `/crawl/documents?${page(SUPPORT_BOT)}`,
    'long conversation (5,000 messages)': `/conversations/${LONG_CONVERSATION}`,
  };
  const out = {};
  for (const [name, path] of Object.entries(calls)) {
    const times = [];
    for (let i = 0; i < 5; i++) {
      const started = performance.now();
      const response = await fetch(`${sandboxUrl}${path}`, { headers: { authorization: `Bearer ${token}` } });
      await response.arrayBuffer();
      if (!response.ok) throw new Error(`${path}: ${response.status}`);
      times.push(performance.now() - started);
    }
    out[name] = median(times);
  }
  return out;
}

export async function benchLists({ repo, build, sandboxUrl, code }) {
  const harness = join(repo, build, 'src', 'palvinor-commands');
  const views = {};
  const errors = {};
  // BENCH_LISTS=leads,chat (parts of the names) measures only those.
  const only = process.env.BENCH_LISTS?.split(',');
  for (const list of LISTS.filter((l) => !only || only.some((part) => l.name.includes(part)))) {
    try {
      // Each start signs in afresh: the app's start rotates the stored token.
      await storeSession({ harness, sandboxUrl, code, email: LARGE_ACCOUNT });
      views[list.name] = await measureList(list);
    } catch (error) {
      errors[list.name] = String(error.message ?? error).split('\n')[0];
    }
  }
  clearSession();
  return { views, sandboxAnswerMs: await sandboxAnswers({ sandboxUrl, code }), errors };
}
