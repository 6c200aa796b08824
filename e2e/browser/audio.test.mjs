// The knowledge view's Audio tab in the browser, against the sandbox: a recording spoken by
// espeak-ng goes up to the sandbox's storage stand-in, is transcribed, reviewed and trained.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchBrowser, signIn, signedInAs } from '../lib/browser.mjs';
import { seriousViolations } from '../lib/axe.mjs';
import { REPO } from '../lib/services.mjs';

// Transcription and training take four seconds each in the sandbox; the table polls every five.
const STEP_WITHIN_MS = 30_000;
const SCREENSHOTS = join(REPO, 'build', 'screenshots');

/** m:ss of a canonical PCM WAV file, from its header: data bytes over bytes per second. */
function waveDuration(bytes) {
  const byteRate = bytes.readUInt32LE(28);
  const dataSize = bytes.readUInt32LE(40);
  const seconds = Math.round(dataSize / byteRate);
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
}

describe('audio transcription in the browser', () => {
  let browser;
  let folder;
  before(async () => {
    folder = mkdtempSync(join(tmpdir(), 'palvinor-audio-'));
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    rmSync(folder, { recursive: true, force: true });
  });

  test('a spoken WAV recording is uploaded, transcribed, reviewed and trained', async () => {
    const fileName = `kiosk-briefing-${Date.now().toString(36)}.wav`;
    const recording = join(folder, fileName);
    // No shell: the text is an argument of its own.
    execFileSync('espeak-ng', ['-w', recording, 'The harbour kiosk sells ferry tickets until nine.']);
    const duration = waveDuration(readFileSync(recording));

    const page = await browser.page();
    await page.setViewportSize({ width: 1024, height: 700 });
    await signIn(page, 'owner@example.com');
    await signedInAs(page, 'owner@example.com');
    await page.getByRole('button', { name: 'Knowledge', exact: true }).click();
    await page.getByRole('tab', { name: 'Audio' }).click();
    await page.getByRole('heading', { name: 'Upload recordings' }).waitFor();

    mkdirSync(SCREENSHOTS, { recursive: true });
    await page.locator('.pv-kn-audio input[type=file]').setInputFiles(recording);
    await page.getByText(`🎙️ ${fileName}`).waitFor();
    await page.screenshot({ path: join(SCREENSHOTS, 'audio-chosen-light-1024x700.png') });
    await page.getByRole('button', { name: 'Upload & Transcribe (1)' }).click();

    const row = page.locator('tr', { has: page.getByText(fileName, { exact: true }) });
    await row.waitFor({ timeout: STEP_WITHIN_MS });
    await row.getByText('Ready to review').waitFor({ timeout: STEP_WITHIN_MS });
    assert.equal(await row.getByRole('cell', { name: duration, exact: true }).count(), 1);
    assert.deepEqual(await seriousViolations(page, 'section.pv-view'), []);

    await row.getByRole('button', { name: `Review & train ${fileName}` }).click();
    const dialog = page.getByRole('dialog', { name: 'Review transcript' });
    await dialog.getByRole('textbox', { name: 'Title' }).fill('Harbour kiosk briefing');
    const transcript = dialog.getByRole('textbox', { name: 'Transcript' });
    assert.notEqual(await transcript.inputValue(), '');
    assert.deepEqual(await seriousViolations(page, '[role=dialog]'), []);
    await page.screenshot({ path: join(SCREENSHOTS, 'audio-review-light-1024x700.png') });
    await dialog.getByRole('button', { name: 'Confirm & train' }).click();
    await dialog.waitFor({ state: 'detached' });

    const trained = page.locator('tr', { has: page.getByText('Harbour kiosk briefing', { exact: true }) });
    await trained.getByText('Trained').waitFor({ timeout: STEP_WITHIN_MS });

    for (const theme of ['light', 'dark']) {
      if ((await page.locator('html').getAttribute('data-theme')) !== theme) {
        await page.getByRole('button', { name: 'Toggle theme' }).click();
      }
      for (const [width, height] of [
        [1024, 700],
        [1920, 1080],
      ]) {
        await page.setViewportSize({ width, height });
        await page.screenshot({ path: join(SCREENSHOTS, `audio-${theme}-${width}x${height}.png`) });
      }
      assert.deepEqual(await seriousViolations(page, 'section.pv-view'), [], `axe in the ${theme} theme`);
    }
    await page.close();
  });
});
