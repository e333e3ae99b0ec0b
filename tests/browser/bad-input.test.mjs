// Bad input gets a clear message in the page and no download: a PNG renamed
// .ttf, an empty file, a 50 MB file, a starting file of the wrong size.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { writeFileSync, readdirSync, copyFileSync } from 'node:fs';
import { startServer, startBrowser, openPage, giveFont, scratch, root, NANUM_BOLD } from './harness.mjs';

// The page's message after `give` changed it, and whether a download is offered.
async function outcome(page, give) {
  await page.evaluate(() => { document.getElementById('message').textContent = ''; });
  await give();
  await page.waitForFunction(() => document.getElementById('message').textContent !== '', { timeout: 30000 });
  return page.evaluate(() => ({
    message: document.getElementById('message').textContent,
    offered: !document.getElementById('download-font').hidden || !!document.getElementById('download-font').getAttribute('href'),
  }));
}

test('bad input: a clear message, no download', { timeout: 300000 }, async () => {
  const server = await startServer();
  const t = await startBrowser();
  const own = scratch();
  try {
    const file = (name, bytes) => { const p = path.join(own.dir, name); writeFileSync(p, bytes); return p; };
    const png = path.join(own.dir, 'picture.ttf');
    copyFileSync(path.join(root, 'fuzz', 'corpus', 'glyph_image', 'bilevel.png'), png);
    const fonts = [
      { name: 'a PNG renamed .ttf', path: png, says: /picture\.ttf is a PNG picture, not a font file/ },
      { name: 'an empty file', path: file('empty.ttf', Buffer.alloc(0)), says: /empty\.ttf is empty/ },
      { name: 'a 50 MB file', path: file('huge.ttf', Buffer.alloc(50 * 1024 * 1024, 1)), says: /huge\.ttf is 50\.0 MB; this page takes font files up to 40 MB/ },
    ];
    await openPage(t.page, server.url);
    for (const f of fonts) {
      const r = await outcome(t.page, async () => (await t.page.$('#font-file')).uploadFile(f.path));
      assert.match(r.message, f.says, f.name);
      assert.equal(r.offered, false, f.name);
      assert.equal(await t.page.$eval('#face', (e) => e.value), '', `${f.name}: no face to make from`);
    }
    // The make button without a face says so and makes nothing.
    const none = await outcome(t.page, () => t.page.click('#make'));
    assert.match(none.message, /Give a font file/);

    await giveFont(t.page, NANUM_BOLD);
    const base = await outcome(t.page, async () => (await t.page.$('#base-file')).uploadFile(file('short.FNT', Buffer.alloc(4784127))));
    assert.match(base.message, /short\.FNT has 4,784,127 bytes; a starting font file has exactly 4,784,128/);
    assert.equal(base.offered, false);
    assert.deepEqual(readdirSync(t.downloads), []);
    assert.deepEqual(t.errors, []);
  } finally {
    await t.close();
    server.stop();
    own.remove();
  }
});
