// The review and the glyph editor: a flagged glyph opened, three pixels
// drawn and one undone; the file made with the edit is kvfont make
// --override's of the downloaded edits, byte for byte; a reload keeps the
// edit, and the zip taken back gives the same file. Screenshots in both
// languages and at 390 pixels (TYPORAN_ARTIFACTS/review-*.png).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import {
  startServer, startBrowser, openPage, giveFont, makeAndDownload, setChoices, nativeMake, scratch, deadline,
  ensureArtifacts, NANUM_BOLD,
} from './harness.mjs';

// Few characters, drawn plain, so that some lose their structure.
const CHOICES = { hangul: false, ascii: false, ranges: 'U+AC00-U+AC3F', legible: false };
const ARGS = ['--font-file', NANUM_BOLD, '--range', 'U+AC00-U+AC3F', '--plain'];

async function reviewed(page) {
  await page.waitForFunction(() => document.body.dataset.reviewed !== undefined, { timeout: 120000 });
  return Number(await page.evaluate(() => document.body.dataset.reviewed));
}

// Opens the first glyph of the review and waits for its verdict.
async function openFirstFlagged(page) {
  await page.click('#review-list button');
  await page.waitForFunction(() => document.body.dataset.editing !== undefined
    && document.getElementById('editor-verdict').textContent !== ''
    && !/…$/.test(document.getElementById('editor-verdict').textContent), { timeout: 30000 });
  return Number(await page.evaluate(() => document.body.dataset.editing));
}

// Clicks the editor's pixel (x, y).
async function clickPixel(page, x, y) {
  await page.$eval('#editor-canvas', (c) => c.scrollIntoView({ block: 'center' }));
  const box = await (await page.$('#editor-canvas')).boundingBox();
  const unit = box.width / (24 * 16 + 1) * 16;
  await page.mouse.click(box.x + (x + 0.5) * unit, box.y + (y + 0.5) * unit);
}

// Presses a button that downloads, and gives the downloaded file's bytes.
async function download(t, selector) {
  for (const f of readdirSync(t.downloads)) rmSync(path.join(t.downloads, f), { force: true });
  const done = new Promise((resolve, reject) => {
    const listener = (event) => {
      if (event.state === 'inProgress') return;
      t.session.off('Browser.downloadProgress', listener);
      if (event.state === 'completed') resolve(); else reject(new Error(`the download was ${event.state}`));
    };
    t.session.on('Browser.downloadProgress', listener);
  });
  await t.page.click(selector);
  await deadline(done, 20000, 'download');
  const name = readdirSync(t.downloads)[0];
  return { name, bytes: readFileSync(path.join(t.downloads, name)) };
}

const pixel = (font, cp, x, y) => (font[cp * 72 + Math.floor(y / 8) * 24 + x] >> (y % 8)) & 1;

test('an edited glyph goes into the file as kvfont make --override puts it, and stays', { timeout: 600000 }, async () => {
  const server = await startServer();
  const t = await startBrowser();
  const own = scratch();
  t.page.on('dialog', (d) => d.accept());
  try {
    await t.page.setViewport({ width: 1000, height: 900 });
    await openPage(t.page, server.url);
    await giveFont(t.page, NANUM_BOLD);
    await setChoices(t.page, CHOICES);
    // A picture of the user's own goes into the zip beside the edits.
    const { glyphPng } = await import('../../web/page/glyph-png.mjs');
    const bar = new Uint8Array(72);
    for (let x = 4; x < 12; ++x) bar[24 + x] = 0xff;
    writeFileSync(path.join(own.dir, 'U+AC01.png'), glyphPng(bar));
    await (await t.page.$('#override-files')).uploadFile(path.join(own.dir, 'U+AC01.png'));
    const plain = await makeAndDownload(t, { timeout: 180000 });
    assert.ok(await reviewed(t.page) > 0, 'no glyph flagged');

    const cp = await openFirstFlagged(t.page);
    const empty = [[0, 0], [1, 0], [2, 0]].filter(([x, y]) => !pixel(plain.bytes, cp, x, y));
    assert.equal(empty.length, 3, 'the top-left pixels of the glyph are not paper');
    for (const [x, y] of empty) await clickPixel(t.page, x, y);
    await t.page.click('#edit-undo');
    await t.page.waitForFunction(() => document.body.dataset.edits === '1', { timeout: 10000 });
    await t.page.screenshot({ path: path.join(ensureArtifacts(), 'review-en.png'), fullPage: true });

    const edited = await makeAndDownload(t, { timeout: 180000 });
    assert.deepEqual([0, 1, 2].map((x) => pixel(edited.bytes, cp, x, 0)), [1, 1, 0]);
    const zip = await download(t, '#edits-download');
    const zipPath = path.join(own.dir, zip.name);
    writeFileSync(zipPath, zip.bytes);
    // Unpacked by another reader than the page's own: the folder the
    // command line shown names.
    execFileSync('python3', ['-m', 'zipfile', '-e', zipPath, own.dir]);
    const folder = path.join(own.dir, 'overrides');
    assert.match(await t.page.$eval('#command-line', (e) => e.textContent), / --override overrides\b/);
    assert.deepEqual(readdirSync(folder).sort(), [...new Set(['U+AC01.png', `U+${cp.toString(16).toUpperCase()}.png`])].sort().concat('widths.txt'));
    const native = nativeMake([...ARGS, '--override', folder]);
    assert.equal(edited.name, native.name);
    assert.ok(edited.bytes.equals(native.bytes), 'the page\'s file with the edit is not kvfont make --override\'s');

    // A reload keeps the edit: the same font and options find it again
    // (the files are given again, as a person gives them).
    await openPage(t.page, server.url);
    await giveFont(t.page, NANUM_BOLD);
    await setChoices(t.page, CHOICES);
    await (await t.page.$('#override-files')).uploadFile(path.join(own.dir, 'U+AC01.png'));
    await t.page.waitForFunction(() => document.body.dataset.edits === '1', { timeout: 10000 });
    assert.ok((await makeAndDownload(t, { timeout: 180000 })).bytes.equals(native.bytes), 'the reload lost the edit');

    // Discarded, then taken back from the zip: the same file again.
    await t.page.click('#edits-discard');
    await t.page.waitForFunction(() => document.body.dataset.edits === '0', { timeout: 10000 });
    assert.ok((await makeAndDownload(t, { timeout: 180000 })).bytes.equals(plain.bytes), 'the discarded edit stayed');
    await (await t.page.$('#edits-file')).uploadFile(zipPath);
    await t.page.waitForFunction(() => document.body.dataset.edits === '1', { timeout: 10000 });
    assert.ok((await makeAndDownload(t, { timeout: 180000 })).bytes.equals(native.bytes), 'the zip taken back gave another file');
    assert.deepEqual(t.errors, []);
  } finally {
    own.remove();
    await t.close();
    server.stop();
  }
});

test('the review in Korean, at 200 % and on a phone, every control named', { timeout: 300000 }, async () => {
  const server = await startServer();
  const t = await startBrowser({ language: 'ko-KR' });
  try {
    // A touch screen from the start: puppeteer reloads the page when that changes.
    await t.page.setViewport({ width: 1000, height: 900, hasTouch: true });
    await openPage(t.page, server.url);
    await giveFont(t.page, NANUM_BOLD);
    await setChoices(t.page, CHOICES);
    await makeAndDownload(t, { timeout: 180000 });
    await reviewed(t.page);
    await openFirstFlagged(t.page);
    // Every control of the review has a name a screen reader says.
    const unnamed = await t.page.$$eval('#review button, #review input, #review select, #review canvas[tabindex]', (els) =>
      els.filter((e) => !(e.getAttribute('aria-label') || e.textContent.trim() || e.labels?.length || e.getAttribute('aria-labelledby')))
        .map((e) => e.id || e.outerHTML.slice(0, 60)));
    assert.deepEqual(unnamed, []);
    // The keyboard alone: the cursor moved, its pixel toggled, undone.
    await t.page.focus('#editor-canvas');
    await t.page.keyboard.press('ArrowRight');
    await t.page.keyboard.press('Space');
    await t.page.waitForFunction(() => document.body.dataset.edits === '1', { timeout: 10000 });
    await t.page.keyboard.down('Control');
    await t.page.keyboard.press('z');
    await t.page.keyboard.up('Control');
    // Undone back to the glyph as drawn, it is no edit.
    await t.page.waitForFunction(() => document.body.dataset.edits === '0', { timeout: 10000 });
    // N opens the next flagged glyph.
    const first = await t.page.evaluate(() => document.body.dataset.editing);
    await t.page.keyboard.press('n');
    await t.page.waitForFunction((first) => document.body.dataset.editing !== first, { timeout: 10000 }, first);
    await t.page.screenshot({ path: path.join(ensureArtifacts(), 'review-ko.png'), fullPage: true });
    for (const [width, scale, name] of [[640, 2, 'review-ko-200.png'], [390, 1, 'review-ko-390.png']]) {
      await t.page.setViewport({ width, height: 844, deviceScaleFactor: scale, hasTouch: true });
      await t.page.waitForFunction(() => document.documentElement.scrollWidth <= window.innerWidth, { timeout: 10000 });
      const fits = await t.page.$eval('#editor-canvas', (c) => c.getBoundingClientRect().right <= window.innerWidth);
      assert.ok(fits, `the editor passes the window at ${width} pixels`);
      await (await t.page.$('#review')).screenshot({ path: path.join(ensureArtifacts(), name) });
    }
    // On the phone a finger draws: a tap sets a pixel.
    await t.page.$eval('#editor-canvas', (c) => c.scrollIntoView({ block: 'center' }));
    const box = await (await t.page.$('#editor-canvas')).boundingBox();
    await t.page.touchscreen.tap(box.x + box.width / 48, box.y + box.height / 48);
    await t.page.waitForFunction(() => document.body.dataset.edits === '1', { timeout: 10000 });
    assert.deepEqual(t.errors, []);
  } finally {
    await t.close();
    server.stop();
  }
});
