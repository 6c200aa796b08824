// A small W3C WebDriver client over fetch: just what the end-to-end tests use.
import { mkdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

export class WebDriverError extends Error {}

export class Session {
  constructor(base, id) {
    this.base = base;
    this.id = id;
  }

  static async create(base, capabilities) {
    const value = await call(base, 'POST', '/session', { capabilities: { alwaysMatch: capabilities } });
    return new Session(base, value.sessionId);
  }

  cmd(method, path, body) {
    return call(this.base, method, `/session/${this.id}${path}`, body);
  }

  navigate(url) {
    return this.cmd('POST', '/url', { url });
  }
  url() {
    return this.cmd('GET', '/url');
  }
  title() {
    return this.cmd('GET', '/title');
  }
  /** Runs `script` (a function body) in the page; a returned promise is awaited. */
  exec(script, ...args) {
    return this.cmd('POST', '/execute/sync', { script, args });
  }
  async find(css) {
    const value = await this.cmd('POST', '/element', { using: 'css selector', value: css });
    return value[ELEMENT];
  }
  click(elementId) {
    return this.cmd('POST', `/element/${elementId}/click`, {});
  }
  clear(elementId) {
    return this.cmd('POST', `/element/${elementId}/clear`, {});
  }
  type(elementId, text) {
    return this.cmd('POST', `/element/${elementId}/value`, { text });
  }
  screenshot() {
    return this.cmd('GET', '/screenshot');
  }
  /** Saves the window's picture under E2E_ARTIFACTS (or the temp folder); answers the path. */
  async saveScreenshot(name) {
    const folder = process.env.E2E_ARTIFACTS ?? tmpdir();
    mkdirSync(folder, { recursive: true });
    const path = join(folder, `${name}-${Date.now()}.png`);
    writeFileSync(path, Buffer.from(await this.screenshot(), 'base64'));
    return path;
  }
  delete() {
    return this.cmd('DELETE', '');
  }

  /** Polls `script` (given `args` as `arguments`) until it returns a truthy value. */
  async waitFor(script, { timeout = 15000, interval = 100, message = script } = {}, ...args) {
    const end = Date.now() + timeout;
    for (;;) {
      const value = await this.exec(script, ...args).catch(() => undefined);
      if (value) return value;
      if (Date.now() > end) {
        const shot = await this.saveScreenshot('timeout').catch(() => null);
        throw new WebDriverError(`timed out waiting for: ${message}${shot ? ` (screenshot: ${shot})` : ''}`);
      }
      await new Promise((resolve) => setTimeout(resolve, interval));
    }
  }
}

async function call(base, method, path, body) {
  const response = await fetch(base + path, {
    method,
    headers: { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const json = await response.json().catch(() => ({}));
  if (!response.ok || (json.value && json.value.error)) {
    const detail = json.value ? `${json.value.error}: ${json.value.message}` : response.statusText;
    throw new WebDriverError(`${method} ${path} failed: ${detail}`);
  }
  return json.value;
}
