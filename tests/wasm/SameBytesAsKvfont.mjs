// The WebAssembly module (web/build-web.sh's Node build) makes the bytes the
// native kvfont makes from the same font file and arguments: run whole, and
// drawn in shares as the page's workers draw them, then finished.
//
// Usage: node SameBytesAsKvfont.mjs MODULE.cjs KVFONT FONT.ttf
// Exits 77 (skipped) when MODULE.cjs is not built.

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';

const [modulePath, kvfont, fontPath] = process.argv.slice(2);
if (!fs.existsSync(modulePath)) {
  console.log(`skipped: ${modulePath} is not built (web/build-web.sh builds it)`);
  process.exit(77);
}
const TyporanCore = createRequire(import.meta.url)(modulePath);
const core = await TyporanCore();
for (const folder of ['/fonts', '/fonts/installed', '/fonts/user', '/out']) core.FS.mkdir(folder);
const fontName = path.basename(fontPath);
core.FS.writeFile(`/fonts/user/${fontName}`, fs.readFileSync(fontPath));

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'typoran-wasm-'));
let failures = 0;
function fail(message) {
  console.log(`FAILED: ${message}`);
  ++failures;
}

// The first cell (code point) where two font files differ, for the message.
function firstDifference(expected, actual) {
  if (expected.length !== actual.length) return `sizes ${expected.length} and ${actual.length}`;
  const at = expected.findIndex((byte, i) => byte !== actual[i]);
  return `byte ${at} (cell of U+${Math.floor(at / 72).toString(16).toUpperCase().padStart(4, '0')})`;
}

function compare(name, expected, actual) {
  if (Buffer.compare(expected, actual) !== 0) fail(`${name}: ${firstDifference(expected, actual)}`);
  else console.log(`ok: ${name}`);
}

// The make options of each case, after the font file.
const cases = [
  { name: 'the default ranges', args: [] },
  { name: '--range and --legible', args: ['--range', 'U+AC00-U+AD00', '--legible'] },
  { name: '--threshold and a shift', args: ['--hangul', '--threshold', '100', '--shift-y', '1'] },
];

try {
  for (const { name, args } of cases) {
    const nativeFile = path.join(scratch, 'native.FNT');
    execFileSync(kvfont, ['make', '--font-file', fontPath, ...args, '-o', nativeFile]);
    const expected = fs.readFileSync(nativeFile);

    const makeArgs = ['--font-file', `/fonts/user/${fontName}`, ...args, '-o', '/out/whole.FNT', '--jobs', '1'];
    const whole = core.runKvfont(['make', ...makeArgs]);
    if (whole.status !== 0) {
      fail(`${name}: make in the module gave status ${whole.status}: ${whole.err}`);
      continue;
    }
    // Standard error is no terminal in the module: no progress line there.
    if (whole.err !== '') fail(`${name}: make in the module wrote on standard error: ${whole.err}`);
    compare(`${name}, made whole`, expected, core.FS.readFile('/out/whole.FNT'));

    // Three shares of unequal size, concatenated in order.
    const shareArgs = makeArgs.map((arg) => (arg === '/out/whole.FNT' ? '/out/shares.FNT' : arg));
    const { count, err } = core.characterCount(shareArgs);
    if (count < 0) {
      fail(`${name}: characterCount: ${err}`);
      continue;
    }
    const bounds = [0, Math.floor(count / 5), Math.floor(count / 2), count];
    const shares = [];
    for (let i = 0; i + 1 < bounds.length; ++i) {
      const drawn = core.drawCharacters(shareArgs, bounds[i], bounds[i + 1] - bounds[i]);
      if (drawn.err !== undefined) fail(`${name}: drawCharacters: ${drawn.err}`);
      else shares.push(drawn.records);
    }
    const records = new Uint8Array(shares.reduce((sum, share) => sum + share.length, 0));
    shares.reduce((offset, share) => (records.set(share, offset), offset + share.length), 0);
    const finished = core.makeFromDrawn(shareArgs, records);
    if (finished.status !== 0) fail(`${name}: makeFromDrawn gave status ${finished.status}: ${finished.err}`);
    else compare(`${name}, drawn in shares`, expected, core.FS.readFile('/out/shares.FNT'));
  }
} finally {
  fs.rmSync(scratch, { recursive: true, force: true });
}
process.exit(failures === 0 ? 0 : 1);
