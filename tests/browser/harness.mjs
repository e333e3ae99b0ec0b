// What the browser tests share: the static server, a headless Debian
// chromium driven over its DevTools protocol (puppeteer-core, installed into
// the build tree by npm ci), downloads into a folder, and the native kvfont.
// Every wait has a deadline in time; every test ends its browser and server.
//
// Environment: TYPORAN_KVFONT (the native kvfont), TYPORAN_NODE_MODULES (the
// node_modules folder npm ci filled), TYPORAN_SITE (the built page, default
// build-web/site), TYPORAN_ARTIFACTS (where screenshots go), TYPORAN_CHROMIUM
// (default /usr/bin/chromium).
import { spawn, execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { mkdtempSync, rmSync, readdirSync, readFileSync, mkdirSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '..', '..');
export const kvfont = process.env.TYPORAN_KVFONT || path.join(root, 'build', 'cli', 'kvfont');
const nodeModules = process.env.TYPORAN_NODE_MODULES || path.join(root, 'build', 'browser-tests', 'node_modules');
const site = process.env.TYPORAN_SITE || path.join(root, 'build-web', 'site');

// Without the built page or the npm modules there is nothing to test: the
// test is skipped (77, CTest's SKIP_RETURN_CODE) unless it is required.
{
  const lacking = [
    ...(!existsSync(path.join(site, 'typoran-core.mjs')) ? [`the built page (${site}; ./build.sh web builds it)`] : []),
    ...(!existsSync(path.join(nodeModules, 'puppeteer-core')) ? [`the npm modules (${nodeModules}; npm ci in tests/browser)`] : []),
  ];
  if (lacking.length > 0) {
    console.error(`lacking ${lacking.join(' and ')}`);
    process.exit(process.env.TYPORAN_BROWSER_TESTS_REQUIRED === '1' ? 1 : 77);
  }
}
const puppeteer = createRequire(path.join(nodeModules, 'index.js'))('puppeteer-core');

export const NANUM_BOLD = '/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf';
export const artifacts = process.env.TYPORAN_ARTIFACTS || path.join(root, 'build', 'browser-artifacts');

// `promise`, or a failure naming `what` after `ms` milliseconds.
export function deadline(promise, ms, what) {
  let timer;
  const late = new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`no ${what} within ${ms} ms`)), ms); });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

// Starts the static server on a free port: {url, stop()}.
export async function startServer() {
  const server = spawn('python3', [path.join(root, 'web', 'serve.py'), site, '--port', '0', '--quiet'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const stop = () => { if (server.exitCode === null) server.kill('SIGTERM'); };
  try {
    const url = await deadline(new Promise((resolve, reject) => {
      let text = '';
      server.stdout.on('data', (chunk) => {
        text += chunk;
        const m = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(text);
        if (m) resolve(m[1]);
      });
      server.on('exit', (code) => reject(new Error(`the server ended with status ${code}`)));
    }), 10000, 'server address');
    return { url, stop };
  } catch (e) {
    stop();
    throw e;
  }
}

// Starts headless chromium with `language` as the browser's language and
// downloads going into a fresh folder: {browser, page, downloads, close()}.
export async function startBrowser({ language = 'en-US' } = {}) {
  const downloads = mkdtempSync(path.join(tmpdir(), 'typoran-downloads-'));
  const browser = await deadline(puppeteer.launch({
    executablePath: process.env.TYPORAN_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: [`--lang=${language}`, ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])],
    // File names are UTF-8 whichever language's locale the machine lacks.
    env: { ...process.env, LANGUAGE: language.replace('-', '_'), LANG: `${language.replace('-', '_')}.UTF-8`, LC_ALL: 'C.UTF-8' },
  }), 30000, 'browser start');
  const close = async () => {
    const child = browser.process();
    try { await deadline(browser.close(), 10000, 'browser close'); } catch (e) { child?.kill('SIGKILL'); }
    rmSync(downloads, { recursive: true, force: true });
  };
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    // Headless chromium takes its language from no flag: the page's
    // navigator.language follows the protocol's language override.
    const pageSession = await page.createCDPSession();
    await pageSession.send('Emulation.setLocaleOverride', { locale: language });
    await pageSession.send('Emulation.setUserAgentOverride', { userAgent: await browser.userAgent(), acceptLanguage: language });
    const session = await browser.target().createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
    return { browser, page, session, downloads, errors, close };
  } catch (e) {
    await close();
    throw e;
  }
}

// Opens the page and waits for its first preview (the starting file's cells).
export async function openPage(page, url) {
  await deadline(page.goto(url, { waitUntil: 'load' }), 20000, 'page load');
  await page.waitForFunction(() => document.body.dataset.firstPreviewMs !== undefined, { timeout: 20000 });
}

// Gives the page the font file at `file` through its file input and waits
// for the preview drawn with it (a .gz is unpacked, and named without it).
export async function giveFont(page, file) {
  const input = await page.$('#font-file');
  await input.uploadFile(file);
  await page.waitForFunction((name) => (document.getElementById('preview').dataset.face || '').includes(`/fonts/user/${name}"`),
    { timeout: 30000 }, path.basename(file).replace(/\.gz$/i, ''));
}

// Presses make and waits for the download link: gives {name, bytes} of the
// file the browser downloaded from it, or throws with the page's message.
export async function makeAndDownload(t, { timeout = 60000 } = {}) {
  const { page, downloads } = t;
  for (const f of readdirSync(downloads)) rmSync(path.join(downloads, f), { force: true });
  await page.click('#make');
  const outcome = await page.waitForFunction(() => {
    const link = document.getElementById('download-font');
    const message = document.getElementById('message');
    if (!link.hidden) return { name: link.download };
    if (!message.classList.contains('ok') && message.textContent !== '') return { error: message.textContent };
    return null;
  }, { timeout });
  const result = await outcome.jsonValue();
  if (result.error) throw new Error(`the page said: ${result.error}`);
  const done = new Promise((resolve, reject) => {
    const listener = (event) => {
      if (event.state === 'inProgress') return;
      t.session.off('Browser.downloadProgress', listener);
      if (event.state === 'completed') resolve();
      else reject(new Error(`the download of ${result.name} was ${event.state}`));
    };
    t.session.on('Browser.downloadProgress', listener);
  });
  await page.click('#download-font');
  await deadline(done, 20000, `download of ${result.name}`);
  return { name: result.name, bytes: readFileSync(path.join(downloads, result.name)) };
}

// Sets the page's choices: {id: value} for inputs and selects, true/false
// for checkboxes; each as the person's own change would, one event each.
export async function setChoices(page, choices) {
  await page.evaluate((choices) => {
    for (const [id, value] of Object.entries(choices)) {
      const el = document.getElementById(id);
      if (el.type === 'checkbox') el.checked = value;
      else el.value = value;
      el.dispatchEvent(new Event(el.tagName === 'SELECT' || el.type === 'checkbox' ? 'change' : 'input', { bubbles: true }));
    }
  }, choices);
}

// Runs the native `kvfont make ARGS -C DIR` in a fresh folder: {name, bytes}.
export function nativeMake(args) {
  const dir = mkdtempSync(path.join(tmpdir(), 'typoran-native-'));
  try {
    execFileSync(kvfont, ['make', ...args, '-C', dir], { stdio: ['ignore', 'ignore', 'pipe'], timeout: 120000 });
    const name = readdirSync(dir).find((f) => f.endsWith('.FNT'));
    return { name, bytes: readFileSync(path.join(dir, name)) };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// A fresh folder for a test's own files, removed by the returned function.
export function scratch() {
  const dir = mkdtempSync(path.join(tmpdir(), 'typoran-browser-test-'));
  return { dir, remove: () => rmSync(dir, { recursive: true, force: true }) };
}

export function ensureArtifacts() {
  mkdirSync(artifacts, { recursive: true });
  return artifacts;
}
