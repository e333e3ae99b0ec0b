// The page's "same on the command line": kvfont's own words with the user's
// file names, quoted for a shell, never the module's folders, and broken
// only between words; typed into a shell beside those files it makes the
// file the page makes. And the two ranges: ticked as the page starts, and
// unticking both refused, as kvfont cannot be told to convert nothing.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { copyFileSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import {
  startServer, startBrowser, openPage, giveFont, makeAndDownload, setChoices, nativeMake, scratch, kvfont, NANUM_BOLD,
} from './harness.mjs';

const commandLine = (page) => page.$eval('#command-line', (e) => e.textContent);

// Waits until the command line the page shows is `expected` (a string or a test).
async function commandLineBecomes(page, expected) {
  const wanted = expected instanceof RegExp ? { source: expected.source } : { text: expected };
  try {
    await page.waitForFunction((w) => {
      const shown = document.getElementById('command-line').textContent;
      return w.text !== undefined ? shown === w.text : new RegExp(w.source).test(shown);
    }, { timeout: 20000 }, wanted);
  } catch (e) {
    assert.fail(`the command line is ${JSON.stringify(await commandLine(page))}, not ${expected}`);
  }
}

const quoted = (word) => `'${word.replace(/'/g, `'\\''`)}'`;

test('the command line names the user\'s files, wraps between words and makes the page\'s file', { timeout: 600000 }, async () => {
  const server = await startServer();
  const t = await startBrowser();
  const own = scratch();
  try {
    const fontName = '나눔 고딕 Bold.ttf';
    copyFileSync(NANUM_BOLD, path.join(own.dir, fontName));
    const baseName = "it's the start.FNT";
    writeFileSync(path.join(own.dir, baseName), nativeMake(['--font-file', '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf', '--ascii']).bytes);

    await t.page.setViewport({ width: 390, height: 900 });
    await openPage(t.page, server.url);
    await giveFont(t.page, path.join(own.dir, fontName));
    await setChoices(t.page, { ranges: 'U+0041-U+005A', 'shift-x': '1' });
    await (await t.page.$('#base-file')).uploadFile(path.join(own.dir, baseName));
    const expected = `kvfont make --font-file '나눔 고딕 Bold.ttf' --hangul --ascii --range U+0041-U+005A --shift-x 1 --base ${quoted(baseName)}`;
    await commandLineBecomes(t.page, expected);
    const shown = await commandLine(t.page);
    assert.doesNotMatch(shown, /\/fonts\/|\/out|\/base\/|-C /);

    // At 390 pixels it takes several lines, and no word is broken across two.
    const words = await t.page.$$eval('#command-line .word', (spans) => spans.map((s) => ({
      text: s.textContent, boxes: s.getClientRects().length, top: Math.round(s.getBoundingClientRect().top),
    })));
    assert.deepEqual(words.filter((w) => w.boxes !== 1).map((w) => w.text), []);
    assert.ok(new Set(words.map((w) => w.top)).size > 1, 'the command line did not wrap at 390 pixels');
    assert.ok(await t.page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth), 'the page scrolls sideways');

    // Typed into a shell where the files are, it makes the downloaded file.
    const made = await makeAndDownload(t, { timeout: 180000 });
    execFileSync('sh', ['-c', shown.replace(/^kvfont /, `${quoted(kvfont)} `)], { cwd: own.dir, stdio: ['ignore', 'ignore', 'pipe'], timeout: 120000 });
    assert.ok(made.bytes.equals(readFileSync(path.join(own.dir, made.name))), `the command line made another ${made.name}`);
    assert.deepEqual(t.errors, []);
  } finally {
    await t.close();
    server.stop();
    own.remove();
  }
});

test('both ranges are ticked as the page starts, and unticking both is refused', { timeout: 600000 }, async () => {
  const server = await startServer();
  const t = await startBrowser();
  try {
    await openPage(t.page, server.url);
    assert.deepEqual(await t.page.evaluate(() => [document.getElementById('hangul').checked, document.getElementById('ascii').checked]), [true, true]);
    await giveFont(t.page, NANUM_BOLD);
    await commandLineBecomes(t.page, 'kvfont make --font-file NanumGothicBold.ttf');

    await setChoices(t.page, { hangul: false, ascii: false });
    await t.page.waitForFunction(() => {
      const status = document.getElementById('preview-status');
      return status.classList.contains('bad') && /nothing to convert/.test(status.textContent);
    }, { timeout: 20000 });
    await commandLineBecomes(t.page, '');
    await assert.rejects(makeAndDownload(t), /nothing to convert/);
    assert.deepEqual(readdirSync(t.downloads), []);

    await setChoices(t.page, { ascii: true });
    await commandLineBecomes(t.page, 'kvfont make --font-file NanumGothicBold.ttf --ascii');
    const made = await makeAndDownload(t, { timeout: 180000 });
    assert.ok(made.bytes.equals(nativeMake(['--font-file', NANUM_BOLD, '--ascii']).bytes));
    assert.deepEqual(t.errors, []);
  } finally {
    await t.close();
    server.stop();
  }
});
