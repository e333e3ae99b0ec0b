// The page in each language the browser may ask for, from navigator.language:
// every text in it, a preview shown, and a screenshot to look at
// (TYPORAN_ARTIFACTS/page-<language>.png).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { startServer, startBrowser, openPage, giveFont, ensureArtifacts, NANUM_BOLD } from './harness.mjs';

const languages = [
  { language: 'ko-KR', lang: 'ko', make: '글꼴 파일 만들기', title: /플레이어 글꼴/ },
  { language: 'en-US', lang: 'en', make: 'Make the font file', title: /player font/ },
];

test('every text of the page is there in both languages', async () => {
  const { allTexts } = await import('../../web/page/texts.mjs');
  assert.deepEqual(Object.keys(allTexts.ko).sort(), Object.keys(allTexts.en).sort());
});

for (const l of languages)
  test(`the page in ${l.language}`, { timeout: 120000 }, async () => {
    const server = await startServer();
    const t = await startBrowser({ language: l.language });
    try {
      await t.page.setViewport({ width: 1000, height: 900 });
      await openPage(t.page, server.url);
      assert.equal(await t.page.evaluate(() => document.documentElement.lang), l.lang);
      assert.equal(await t.page.$eval('#make', (e) => e.textContent), l.make);
      assert.match(await t.page.title(), l.title);
      // Every element that takes a text has one.
      const empty = await t.page.$$eval('[data-t]', (els) => els.filter((e) => e.textContent.trim() === '').map((e) => e.dataset.t));
      assert.deepEqual(empty, []);
      await giveFont(t.page, NANUM_BOLD);
      await t.page.screenshot({ path: path.join(ensureArtifacts(), `page-${l.lang}.png`), fullPage: true });
      // At 200 % zoom a 1280-pixel window is 640 CSS pixels wide: the page
      // reflows into it, with nothing to scroll sideways.
      await t.page.setViewport({ width: 640, height: 900, deviceScaleFactor: 2 });
      assert.ok(await t.page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth), 'the page scrolls sideways at 200 %');
      await t.page.screenshot({ path: path.join(ensureArtifacts(), `page-${l.lang}-200.png`) });
      // On a 390-pixel phone the preview's lines wrap to its box: the whole
      // text is there, with nothing to scroll sideways.
      await t.page.setViewport({ width: 390, height: 844 });
      try {
        await t.page.waitForFunction(() => {
          const box = document.getElementById('preview');
          return box.scrollWidth <= box.clientWidth && document.documentElement.scrollWidth <= window.innerWidth;
        }, { timeout: 10000 });
      } catch (e) {
        assert.fail('the preview or the page scrolls sideways at 390 pixels');
      }
      assert.ok(await t.page.$eval('#preview-canvas', (c) => c.height > 2 * 2 * 24), 'the preview text took no more lines');
      await t.page.screenshot({ path: path.join(ensureArtifacts(), `page-${l.lang}-390.png`), fullPage: true });
      assert.deepEqual(t.errors, []);
    } finally {
      await t.close();
      server.stop();
    }
  });
