// The page in headless chromium against the native kvfont, measured in the
// same run: the default 11,234 characters from NanumGothicBold.ttf made by
// all the page's workers and by one, against `kvfont make --jobs 1` (and
// its default of one worker per core), and the time from navigation to the
// first preview shown. Usage: node bench/BrowserBench.mjs BUILD_DIR [SITE]
// (SITE defaults to build-web/site). Goals: all workers <= 1.0 s on 8 cores,
// one worker <= 2.5 x native --jobs 1, first preview <= 1.5 s.
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir, cpus } from 'node:os';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const build = path.resolve(process.argv[2] || path.join(root, 'build'));
process.env.TYPORAN_KVFONT = path.join(build, 'cli', 'kvfont');
process.env.TYPORAN_NODE_MODULES = path.join(build, 'browser-tests', 'node_modules');
process.env.TYPORAN_SITE ??= path.resolve(process.argv[3] || path.join(root, 'build-web', 'site'));
process.env.TYPORAN_BROWSER_TESTS_REQUIRED = '1';
const { startServer, startBrowser, giveFont, deadline, NANUM_BOLD } = await import('../tests/browser/harness.mjs');

const RUNS = 3;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const seconds = (ms) => (ms / 1000).toFixed(3);

function nativeSeconds(jobs) {
  const times = [];
  for (let i = 0; i < RUNS; ++i) {
    const dir = mkdtempSync(path.join(tmpdir(), 'typoran-bench-'));
    const start = process.hrtime.bigint();
    execFileSync(process.env.TYPORAN_KVFONT, ['make', '--font-file', NANUM_BOLD, ...(jobs ? ['--jobs', String(jobs)] : []), '-C', dir], { stdio: 'ignore' });
    times.push(Number(process.hrtime.bigint() - start) / 1e6);
    rmSync(dir, { recursive: true, force: true });
  }
  return median(times);
}

// The page's own time for a make (button to the download offered), warm:
// the workers loaded and holding the font. Gives {ms, workers}.
async function pageMake(server, query) {
  const t = await startBrowser();
  try {
    await deadline(t.page.goto(server.url + query, { waitUntil: 'load' }), 20000, 'page load');
    await t.page.waitForFunction(() => document.body.dataset.workersReady !== undefined, { timeout: 60000 });
    await giveFont(t.page, NANUM_BOLD);
    const times = [];
    for (let i = 0; i <= RUNS; ++i) {
      await t.page.evaluate(() => { delete document.body.dataset.madeMs; });
      await t.page.click('#make');
      await t.page.waitForFunction(() => document.body.dataset.madeMs !== undefined, { timeout: 300000 });
      // The first make writes the font into every worker: not counted.
      if (i > 0) times.push(Number(await t.page.evaluate(() => document.body.dataset.madeMs)));
    }
    return { ms: median(times), workers: await t.page.evaluate(() => document.body.dataset.workers) };
  } finally {
    await t.close();
  }
}

async function firstPreview(server) {
  const times = [];
  for (let i = 0; i < RUNS; ++i) {
    const t = await startBrowser();
    try {
      await deadline(t.page.goto(server.url, { waitUntil: 'load' }), 20000, 'page load');
      await t.page.waitForFunction(() => document.body.dataset.firstPreviewMs !== undefined, { timeout: 20000 });
      times.push(Number(await t.page.evaluate(() => document.body.dataset.firstPreviewMs)));
    } finally {
      await t.close();
    }
  }
  return median(times);
}

const server = await startServer();
try {
  const native1 = nativeSeconds(1), nativeAll = nativeSeconds(0);
  const all = await pageMake(server, '');
  const eight = cpus().length > 8 ? await pageMake(server, '?workers=8') : null;
  const one = await pageMake(server, '?workers=1');
  const preview = await firstPreview(server);
  const ratio = one.ms / native1;
  console.log(`BrowserBench: the default 11,234 characters of NanumGothicBold.ttf, median of ${RUNS}, ${cpus().length} cores`);
  const row = (label, value, note = '') => console.log(`  ${label.padEnd(40)} ${value}${note ? '   ' + note : ''}`);
  row('native kvfont make --jobs 1', `${seconds(native1)} s`);
  row('native kvfont make, one job per core', `${seconds(nativeAll)} s`);
  row(`page, ${all.workers} workers (one per core)`, `${seconds(all.ms)} s`, '(goal <= 1.0 s on 8 cores)');
  if (eight) row(`page, ${eight.workers} workers`, `${seconds(eight.ms)} s`, '(goal <= 1.0 s)');
  row('page, 1 worker', `${seconds(one.ms)} s`, `${ratio.toFixed(2)} x native --jobs 1 (goal <= 2.5 x)`);
  row('navigation to the first preview', `${seconds(preview)} s`, '(goal <= 1.5 s)');
} finally {
  server.stop();
}
