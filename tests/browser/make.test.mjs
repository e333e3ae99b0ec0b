// The page makes the same bytes as the native kvfont for the same options:
// one page, one dropped font file, a make for each row of the table.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { writeFileSync } from 'node:fs';
import {
  startServer, startBrowser, openPage, giveFont, makeAndDownload, setChoices, nativeMake, scratch, NANUM_BOLD,
} from './harness.mjs';

// How many of the 65,536 cells (glyph or width) differ between two font files.
function differingCells(a, b) {
  let n = 0;
  for (let cp = 0; cp < 0x10000; ++cp)
    if (!a.subarray(cp * 72, cp * 72 + 72).equals(b.subarray(cp * 72, cp * 72 + 72)) || a[0x480000 + cp] !== b[0x480000 + cp]) ++n;
  return n;
}

test('the downloaded file is kvfont make --font-file\'s, byte for byte', { timeout: 600000 }, async () => {
  const server = await startServer();
  const t = await startBrowser();
  const own = scratch();
  try {
    // A starting file with other letters than NanumGothic's.
    const base = nativeMake(['--font-file', '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf', '--ascii']);
    const basePath = path.join(own.dir, 'base.FNT');
    writeFileSync(basePath, base.bytes);

    await openPage(t.page, server.url);
    await giveFont(t.page, NANUM_BOLD);
    const cases = [
      // Both ranges and --legible are ticked as the page starts: make's
      // own default.
      { name: 'the default', choices: {}, args: [] },
      // Characters the face has all of: what it lacks comes from the installed
      // fonts, which the page has only when asked (local-fonts.test.mjs).
      { name: 'a range', choices: { hangul: false, ascii: false, ranges: 'U+0020-U+007E U+3131-U+318E' }, args: ['--range', 'U+0020-U+007E', '--range', 'U+3131-U+318E'] },
      { name: '--plain', choices: { ranges: '', hangul: true, ascii: true, legible: false }, args: ['--plain'] },
      { name: 'a base', choices: { ascii: false }, base: basePath, args: ['--hangul', '--plain', '--base', basePath] },
    ];
    // Every case is made; the failures are told together.
    const differing = [];
    for (const c of cases) {
      await setChoices(t.page, c.choices);
      if (c.base) await (await t.page.$('#base-file')).uploadFile(c.base);
      const made = await makeAndDownload(t, { timeout: 180000 });
      const native = nativeMake(['--font-file', NANUM_BOLD, ...c.args]);
      assert.equal(made.name, native.name, c.name);
      assert.equal(made.bytes.length, 4784128, c.name);
      if (!made.bytes.equals(native.bytes)) differing.push(`${c.name} (${differingCells(made.bytes, native.bytes)} cells differ)`);
    }
    // A gzip-compressed bitmap font, which the page unpacks itself; drawn
    // --plain here and legible natively, as its strike is taken pixel for
    // pixel either way.
    const gulim = '/usr/share/fonts/X11/75dpi/gulim24.pcf.gz';
    await (await t.page.$('#base-clear')).click();
    await giveFont(t.page, gulim);
    await setChoices(t.page, { hangul: true, ascii: false, missing: 'base' });
    const made = await makeAndDownload(t, { timeout: 180000 });
    if (!made.bytes.equals(nativeMake(['--font-file', gulim, '--hangul', '--missing', 'base']).bytes)) differing.push('a .pcf.gz');
    assert.deepEqual(differing, [], `the page's file differs from kvfont's for ${differing.join(', ')}`);
    assert.deepEqual(t.errors, []);
  } finally {
    await t.close();
    server.stop();
    own.remove();
  }
});

test('a face without Hangul is made with a warning that says where the syllables came from', { timeout: 600000 }, async () => {
  const server = await startServer();
  const t = await startBrowser();
  try {
    const dejavu = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf';
    await openPage(t.page, server.url);
    await giveFont(t.page, dejavu);
    const made = await makeAndDownload(t, { timeout: 180000 });
    const message = await t.page.$eval('#message', (m) => ({ text: m.textContent, ok: m.classList.contains('ok'), warn: m.classList.contains('warn') }));
    // No installed font is granted: the syllables keep the base image's
    // glyphs, as --missing base keeps them, and no missing-glyph box is drawn.
    assert.deepEqual(message, {
      text: 'Made KVFONT(DejaVu Sans).FNT, but 11,172 of 11,234 converted characters are missing in DejaVu Sans: 11,172 kept from the starting file.',
      ok: false,
      warn: true,
    });
    assert.ok(made.bytes.equals(nativeMake(['--font-file', dejavu, '--missing', 'base']).bytes), 'the syllables are not the base image\'s');
    assert.deepEqual(t.errors, []);
  } finally {
    await t.close();
    server.stop();
  }
});
