// Measures the WebAssembly module in Node against the native kvfont, in one
// run: the module's instantiation, and one worker's make of the default
// characters (kvfont make --jobs 1) in the module and natively, as the
// median of ROUNDS each, and their ratio.
//
// Usage: node MeasureModule.mjs MODULE.cjs KVFONT FONT.ttf [ROUNDS]

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';

const [modulePath, kvfont, fontPath, roundsText = '5'] = process.argv.slice(2);
const rounds = Number(roundsText);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const TyporanCore = createRequire(import.meta.url)(path.resolve(modulePath));
const instantiations = [];
let core;
for (let i = 0; i < rounds; ++i) {
  const start = performance.now();
  core = await TyporanCore();
  instantiations.push(performance.now() - start);
}
for (const folder of ['/fonts', '/fonts/installed', '/fonts/user', '/out']) core.FS.mkdir(folder);
core.FS.writeFile('/fonts/user/font.ttf', fs.readFileSync(fontPath));

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'typoran-measure-'));
const web = [];
const native = [];
try {
  for (let i = 0; i < rounds; ++i) {
    let start = performance.now();
    const result = core.runKvfont(['make', '--font-file', '/fonts/user/font.ttf', '-o', '/out/a.FNT', '--jobs', '1']);
    web.push(performance.now() - start);
    if (result.status !== 0) throw new Error(result.err);
    start = performance.now();
    execFileSync(kvfont, ['make', '--font-file', fontPath, '-o', path.join(scratch, 'a.FNT'), '--jobs', '1']);
    native.push(performance.now() - start);
  }
} finally {
  fs.rmSync(scratch, { recursive: true, force: true });
}
const size = (file) => (fs.existsSync(file) ? fs.statSync(file).size : 0);
console.log(`module file: ${size(modulePath)} bytes`);
console.log(`instantiate: ${median(instantiations).toFixed(1)} ms (median of ${rounds})`);
console.log(`make, one worker, in the module: ${median(web).toFixed(0)} ms`);
console.log(`kvfont make --jobs 1, the whole process: ${median(native).toFixed(0)} ms`);
console.log(`ratio: ${(median(web) / median(native)).toFixed(2)}`);
