// The deploy view in the browser, against the sandbox: the saved QR code scans back to the
// share link, and the copied widget snippet, pasted into a page of another origin, opens a
// launcher that answers with citations until the domain allowlist leaves that page out.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { launchBrowser, signIn, signedInAs } from '../lib/browser.mjs';
import { seriousViolations } from '../lib/axe.mjs';
import { ACME_SUPPORT } from '../lib/chat-flows.mjs';
import { REPO, SANDBOX_URL } from '../lib/services.mjs';
import { screenshots } from '../lib/screenshots.mjs';

// jsQR, an independent decoder, is one of the UI's development packages.
const jsQR = createRequire(join(REPO, 'ui', 'package.json'))('jsqr');

const SHARE_LINK = `${SANDBOX_URL}/embed/${ACME_SUPPORT.id}`;

/** A customer's web page on its own origin, holding `snippet` before </body>. */
async function customerSite() {
  let snippet = '';
  const server = createServer((_request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    response.end(
      `<!doctype html><html lang="en"><head><title>Acme shop</title></head>` +
        `<body><main><h1>Acme shop</h1><p>Welcome to our shop.</p></main>${snippet}</body></html>`,
    );
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    setSnippet: (text) => {
      snippet = text;
    },
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

/** The pixels of an SVG drawn by the browser, decoded by jsQR. */
async function scan(page, svg) {
  const { width, height, pixels } = await page.evaluate(async (text) => {
    const image = new Image();
    image.src = `data:image/svg+xml;base64,${btoa(text)}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.naturalWidth;
    canvas.height = image.naturalHeight;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
    return { width: canvas.width, height: canvas.height, pixels: Array.from(data) };
  }, svg);
  return jsQR(Uint8ClampedArray.from(pixels), width, height)?.data;
}

/** Runs `action` and waits for the domain-settings change it sends to be stored. */
async function savingDomains(page, action) {
  await Promise.all([
    page.waitForResponse((response) => response.url().endsWith('/domain') && response.ok()),
    action(),
  ]);
}

async function openDeploy(browser) {
  const page = await browser.page();
  await signIn(page, 'owner@example.com');
  await signedInAs(page, 'owner@example.com');
  await page.getByRole('button', { name: 'Deploy', exact: true }).click();
  await page.getByRole('heading', { name: 'Deploy', exact: true }).waitFor();
  return page;
}

describe('deploy in the browser', () => {
  let browser;
  let site;
  before(async () => {
    browser = await launchBrowser();
    site = await customerSite();
  });
  after(async () => {
    await browser?.close();
    await site?.close();
  });

  test('the saved QR code scans back to the share link, and each section passes axe', async () => {
    const page = await openDeploy(browser);
    await page.getByText(SHARE_LINK, { exact: true }).waitFor();
    await page.getByRole('img', { name: `QR code for ${SHARE_LINK}` }).waitFor();
    assert.deepEqual(await seriousViolations(page, 'section.pv-view'), []);
    await screenshots(page, 'deploy-share');

    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.getByRole('button', { name: '↓ Download QR' }).click(),
    ]);
    assert.equal(download.suggestedFilename(), `palvinor-qr-${ACME_SUPPORT.id}.svg`);
    const svg = readFileSync(await download.path(), 'utf8');
    assert.equal(await scan(page, svg), SHARE_LINK);

    for (const tab of ['Website widget', 'Embedded chat box', 'Security']) {
      await page.getByRole('tab', { name: new RegExp(tab) }).click();
      assert.deepEqual(await seriousViolations(page, 'section.pv-view'), [], tab);
    }
    await screenshots(page, 'deploy-security');
    await page.close();
  });

  test('the copied widget answers with citations on another site until the allowlist leaves it out', async () => {
    await browser.context.grantPermissions(['clipboard-read', 'clipboard-write'], {
      origin: 'http://127.0.0.1:9000',
    });
    const page = await openDeploy(browser);
    await page.getByRole('tab', { name: /Website widget/ }).click();
    await page.getByRole('button', { name: 'Copy', exact: true }).click();
    await page.getByRole('button', { name: '✓ Copied' }).waitFor();
    const snippet = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(snippet, `<script defer src="${SANDBOX_URL}/api/embed" data-bot-id="${ACME_SUPPORT.id}"></script>`);
    site.setSnippet(snippet);

    const shop = await browser.context.newPage();
    await shop.goto(site.origin);
    const launcher = shop.getByRole('button', { name: /^Open chat with / });
    await launcher.waitFor();
    await screenshots(shop, 'deploy-launcher-closed', { themes: false });
    await launcher.click();
    const message = shop.getByRole('textbox', { name: 'Message' });
    await message.fill('How do I return an item for a refund?');
    await message.press('Enter');
    const sources = shop.getByRole('list', { name: 'Sources' });
    await sources.waitFor();
    assert.ok((await sources.getByRole('listitem').count()) >= 1);
    assert.match(await shop.getByRole('log').innerText(), /\[1\]/);
    assert.deepEqual(await seriousViolations(shop, '[data-palvinor-widget]'), []);
    await screenshots(shop, 'deploy-launcher-open', { themes: false });

    // The allowlist, switched on in the view without the shop's origin, refuses the shop.
    await page.getByRole('tab', { name: /Security/ }).click();
    const allowlist = page.getByRole('switch', { name: 'Domain allowlist' });
    await savingDomains(page, () => allowlist.click({ force: true }));
    const domains = page.getByRole('textbox', { name: 'Allowed domains' });
    await domains.fill('shop.example.com');
    await savingDomains(page, () => domains.press('Enter'));
    await shop.reload();
    await shop.locator('[data-palvinor-widget][data-state="refused"]').waitFor({ state: 'attached' });
    assert.equal(await launcher.count(), 0);

    // Let the shop back in (order and case as typed), then leave the demo bot as it was.
    await domains.fill(`shop.example.com, ${site.origin.replace('http://', '')}`);
    await savingDomains(page, () => domains.press('Enter'));
    await shop.reload();
    await launcher.waitFor();
    await savingDomains(page, () => allowlist.click({ force: true }));
    await shop.close();
    await page.close();
  });
});
