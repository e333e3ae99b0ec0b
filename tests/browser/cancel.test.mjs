// The cancel button ends a conversion at once: a message, no download, and
// the next make works. One worker and --legible, so that the drawing is
// still under way when the first share of it is counted.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startServer, startBrowser, openPage, giveFont, setChoices, makeAndDownload, nativeMake, NANUM_BOLD } from './harness.mjs';

test('cancel ends the conversion; the next make still works', { timeout: 600000 }, async () => {
  const server = await startServer();
  const t = await startBrowser();
  try {
    await openPage(t.page, server.url + '?workers=1');
    await giveFont(t.page, NANUM_BOLD);
    await setChoices(t.page, { legible: true });
    await t.page.click('#make');
    await t.page.waitForFunction(() => {
      const p = document.getElementById('progress');
      return p.value > 0 && p.value < 1;
    }, { timeout: 120000 });
    await t.page.keyboard.press('Escape');
    const after = await t.page.evaluate(() => ({
      message: document.getElementById('message').textContent,
      offered: !document.getElementById('download-font').hidden,
      makeEnabled: !document.getElementById('make').disabled,
      cancelEnabled: !document.getElementById('cancel').disabled,
    }));
    assert.deepEqual(after, { message: 'Cancelled. Nothing was made.', offered: false, makeEnabled: true, cancelEnabled: false });

    await setChoices(t.page, { legible: false, hangul: false, ascii: false, ranges: 'U+0041-U+005A' });
    const made = await makeAndDownload(t, { timeout: 120000 });
    assert.ok(made.bytes.equals(nativeMake(['--font-file', NANUM_BOLD, '--range', 'U+0041-U+005A', '--plain']).bytes));
    assert.deepEqual(t.errors, []);
  } finally {
    await t.close();
    server.stop();
  }
});
