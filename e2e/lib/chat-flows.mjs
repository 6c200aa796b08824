// Shared steps of the chat flows.
import { SANDBOX_URL, UI_URL } from './services.mjs';

export const ACME_SUPPORT = { id: '6650a1f0c2d4e8a1b3c5d701', name: 'Acme Support' };
const DEMO_BOTS = [
  { ...ACME_SUPPORT, description: 'Answers order, return and warranty questions', appearance: '{}' },
  { id: '6650a1f0c2d4e8a1b3c5d702', name: 'Nimbus Sales', appearance: '{}' },
  { id: '6650a1f0c2d4e8a1b3c5d703', name: 'Harbor HR Helper', appearance: '{}' },
];

/**
 * Opens the UI in a new page whose chatbot list comes from the sandbox, or, while the
 * sandbox has no bot records yet, the three demo bots its knowledge is keyed by.
 */
export async function openWithDemoBots(browser) {
  const page = await browser.context.newPage();
  await page.route(`${SANDBOX_URL}/chatbot?*`, async (route) => {
    const answer = await route.fetch();
    if (answer.status() !== 404) return route.fulfill({ response: answer });
    return route.fulfill({
      status: 200,
      contentType: 'application/json',
      headers: { 'access-control-allow-origin': UI_URL },
      body: JSON.stringify({ data: { docs: DEMO_BOTS, pagination: { totalDocs: DEMO_BOTS.length } } }),
    });
  });
  await page.goto(UI_URL + '/');
  return page;
}

/**
 * The same stand-in for the real app, where requests cannot be intercepted from
 * outside: the page's fetch answers the chatbot list with the demo bots while the
 * sandbox has none. Must run after the page loaded and before signing in.
 */
export function standInForBotListInApp(session) {
  return session.exec(
    `const bots = arguments[0];
     const original = window.fetch.bind(window);
     window.fetch = async (input, init) => {
       const answer = await original(input, init);
       const url = typeof input === 'string' ? input : input.url;
       if (answer.status !== 404 || !/\\/chatbot\\?/.test(url)) return answer;
       return new Response(JSON.stringify({ data: { docs: bots } }), {
         status: 200,
         headers: { 'Content-Type': 'application/json' },
       });
     };
     return true;`,
    DEMO_BOTS,
  );
}
