// The chat panel under a long streamed answer in Chromium: 2,000 pieces 2 ms apart,
// with the longest main-thread task seen while they arrive.
import { launchBrowser, signIn } from '../e2e/lib/browser.mjs';
import { UI_URL } from '../e2e/lib/services.mjs';

const PIECES = Number(process.env.BENCH_STREAM_PIECES ?? 2000);
const GAP_MS = 2;
const BOT = { name: 'Acme Support' };

/**
 * Runs in the page before the UI: records long tasks, and answers the reply stream
 * with a synthetic body fed from timers (the sandbox's answers are a few dozen pieces).
 */
function pageScript({ pieces, gapMs }) {
  window.__longTasks = [];
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries())
      window.__longTasks.push({ start: entry.startTime, duration: entry.duration });
  }).observe({ type: 'longtask', buffered: true });
  const original = window.fetch.bind(window);
  window.fetch = async (input, init) => {
    const url = typeof input === 'string' ? input : input.url;
    if (url.includes('/message-stream')) {
      const encoder = new TextEncoder();
      let sent = 0;
      const body = new ReadableStream({
        start(controller) {
          // Due times are kept on a clock of their own: nested timers are clamped to 4 ms,
          // so each tick sends every piece that is due, keeping the 2 ms cadence.
          let due = 0;
          const piece = () => {
            sent += 1;
            const text = sent % 100 === 0 ? 'cited [1]. ' : `word${String(sent)} `;
            controller.enqueue(encoder.encode(JSON.stringify({ content: text }) + '\n'));
          };
          const tick = () => {
            const now = performance.now();
            while (sent < pieces && window.__streamStart + due <= now) {
              piece();
              due += gapMs;
            }
            if (sent === pieces) {
              const citations = [
                {
                  source: 's3://demo/Return-Policy.pdf',
                  text: 'Refunds take 5 to 7 business days.',
                  pageStart: 3,
                  pageEnd: 3,
                },
              ];
              controller.enqueue(encoder.encode(JSON.stringify({ content: '', isComplete: true, citations }) + '\n'));
              controller.close();
              window.__streamEnd = performance.now();
              return;
            }
            setTimeout(tick, gapMs);
          };
          window.__streamStart = performance.now();
          setTimeout(tick, gapMs);
        },
      });
      return new Response(body, { status: 200, headers: { 'Content-Type': 'application/x-ndjson' } });
    }
    return original(input, init);
  };
}

export async function benchStreamPanel() {
  const browser = await launchBrowser();
  try {
    const page = await browser.context.newPage();
    await page.addInitScript(pageScript, { pieces: PIECES, gapMs: GAP_MS });
    await page.goto(UI_URL + '/');
    await signIn(page, 'owner@example.com');
    const composer = page.getByLabel(`Message ${BOT.name}`);
    await composer.waitFor({ timeout: 30_000 });
    await page.getByRole('button', { name: '+ New chat', exact: true }).click();
    await composer.fill('Tell me everything about refunds');
    await composer.press('Enter');
    await page.waitForFunction(() => window.__streamEnd !== undefined, null, { timeout: 120_000 });
    await page.locator('.pv-msg-bot').getByText('Copy answer').last().waitFor({ timeout: 30_000 });
    // Let the last frames and tasks land before reading the observer.
    await page.waitForTimeout(300);
    const result = await page.evaluate(() => {
      const start = window.__streamStart;
      const tasks = window.__longTasks.filter((t) => t.start + t.duration >= start);
      return {
        streamMs: window.__streamEnd - start,
        longTasks: tasks.length,
        longestTaskMs: tasks.reduce((max, t) => Math.max(max, t.duration), 0),
        tasks: tasks.map((t) => `${(t.start - start).toFixed(0)}+${t.duration.toFixed(0)}`).join(' '),
        answerChars: document.querySelector('.pv-msg-bot:last-of-type .pv-bubble')?.textContent?.length ?? 0,
      };
    });
    await page.close();
    return { pieces: PIECES, gapMs: GAP_MS, ...result };
  } finally {
    await browser.close();
  }
}
