// The installed fonts through the browser's Local Font Access, with the
// permission granted over the DevTools protocol: listed as kvfont faces
// lists them, and made into the same file as kvfont make --face.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startServer, startBrowser, openPage, makeAndDownload, nativeMake } from './harness.mjs';

test('installed fonts: listed with their coverage, and made as kvfont make --face', { timeout: 600000 }, async () => {
  const server = await startServer();
  const t = await startBrowser();
  try {
    await t.session.send('Browser.grantPermissions', { origin: new URL(server.url).origin, permissions: ['localFonts'] });
    await openPage(t.page, server.url);
    await t.page.click('#local-fonts');
    await t.page.waitForFunction(() => /\d/.test(document.getElementById('local-fonts-note').textContent)
      && document.getElementById('installed-list').rows.length > 1, { timeout: 120000 });
    const listed = await t.page.$$eval('#installed-list tr', (rows) => rows.map((r) => [...r.cells].map((c) => c.textContent).join(' | ')));
    assert.ok(listed.includes('NanumGothic | all 11,172 | all'), listed.join('\n'));
    assert.ok(listed.includes('DejaVu Sans | none | all'), listed.join('\n'));
    const faces = await t.page.$$eval('#face option', (options) => options.map((o) => o.textContent));
    assert.ok(faces.includes('NanumGothic (Hangul ✓ · letters and digits ✓)'), faces.join('\n'));
    assert.ok(faces.includes('DejaVu Sans (Hangul ✗ · letters and digits ✓)'), faces.join('\n'));

    await t.page.select('#face', JSON.stringify({ kind: 'installed', family: 'NanumGothic' }));
    const made = await makeAndDownload(t, { timeout: 300000 });
    const native = nativeMake(['--face', 'NanumGothic']);
    assert.equal(made.name, 'KVFONT(NanumGothic).FNT');
    assert.ok(made.bytes.equals(native.bytes), "the page's file differs from kvfont make --face NanumGothic");
    assert.deepEqual(t.errors, []);
  } finally {
    await t.close();
    server.stop();
  }
});
