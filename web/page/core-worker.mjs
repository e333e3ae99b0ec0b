// A Web Worker with its own instance of kvfont's core (the WebAssembly
// module, one thread). The page sends it requests {id, op, ...} and gets
// {id, result} or {id, error} back; bytes travel as transferred buffers.
import TyporanCore from './typoran-core.mjs';

const ready = TyporanCore();

// Makes every folder of `path` down to its parent.
function makeParents(FS, path) {
  let dir = '';
  for (const part of path.split('/').slice(1, -1)) {
    dir += '/' + part;
    try { FS.mkdir(dir); } catch (e) { /* it exists */ }
  }
}

// Removes the files directly in `dir` (the page's folders hold no subfolders).
function clearFolder(FS, dir) {
  let names = [];
  try { names = FS.readdir(dir); } catch (e) { return; }
  for (const name of names) if (name !== '.' && name !== '..') FS.unlink(`${dir}/${name}`);
}

// The bytes of `path`, copied out of the module's memory, or null.
function readOrNull(FS, path) {
  try { return FS.readFile(path).slice(); } catch (e) { return null; }
}

// Reads the files a command wrote into /out as {name: Uint8Array}.
function outputs(FS) {
  const files = {};
  for (const name of FS.readdir('/out')) {
    if (name === '.' || name === '..') continue;
    files[name] = readOrNull(FS, `/out/${name}`);
  }
  return files;
}

// The make command ARGS (after "make") on this worker alone, drawn and
// finished the way the conversion pool does it: {status, err, value, files}.
function makeHere(core, args) {
  const { count, err } = core.characterCount(args);
  if (count < 0) return { status: 2, err };
  const drawn = core.drawCharacters(args, 0, count);
  if (!drawn.records) return { status: 2, err: drawn.err };
  clearFolder(core.FS, '/out');
  return finished(core, core.makeFromDrawn(args, drawn.records));
}

// What a command gave: its status and messages, its value as JSON and read
// (null for none), and the files it wrote into /out.
function finished(core, r) {
  return { status: r.status, err: r.err, json: r.value, value: r.value ? JSON.parse(r.value) : null, files: outputs(core.FS) };
}

// The arguments of the request {command, request} (a plain object of
// choices the core reads), or throws with the core's one line.
function argumentsOf(core, { command, request }) {
  const r = core.commandLine(command, JSON.stringify(request));
  if (r.err !== undefined) throw new RequestRefused(r.err);
  return r.args;
}

class RequestRefused extends Error {}

const ops = {
  // files: [{path, bytes}]: written, folders made as needed.
  write(core, { files }) {
    for (const { path, bytes } of files) {
      makeParents(core.FS, path);
      core.FS.writeFile(path, bytes);
    }
    return true;
  },
  clear(core, { dir }) { clearFolder(core.FS, dir); return true; },
  // {args, words} or {err}: kvfont's arguments for a request, and its
  // whole command line as shell words to show.
  arguments(core, { command, request }) {
    const r = core.commandLine(command, JSON.stringify(request));
    return r.err !== undefined ? { err: r.err } : { args: r.args, words: r.words };
  },
  // The command of a request, printing; /out is emptied first and its files come back.
  run(core, payload) {
    const args = [payload.command, ...argumentsOf(core, payload)];
    clearFolder(core.FS, '/out');
    const r = core.runKvfont(args);
    return { status: r.status, out: r.out, err: r.err, files: outputs(core.FS) };
  },
  // The command of a request, giving its value (faces, compare).
  value(core, payload) {
    const args = [payload.command, ...argumentsOf(core, payload)];
    clearFolder(core.FS, '/out');
    return finished(core, core.runKvfontForValue(args));
  },
  count(core, { args }) { const r = core.characterCount(args); return { count: r.count, err: r.err }; },
  draw(core, { args, first, count }) {
    const r = core.drawCharacters(args, first, count);
    return r.err !== undefined && !r.records ? { err: r.err } : { records: r.records.slice() };
  },
  makeFromDrawn(core, { args, records }) {
    clearFolder(core.FS, '/out');
    return finished(core, core.makeFromDrawn(args, records));
  },
  // The preview of the make request: only the characters of `codePoints`
  // that it converts, into /out/preview.FNT.
  preview(core, { request, codePoints }) {
    const r = core.previewArguments(JSON.stringify(request), codePoints, '/out/preview.FNT');
    return r.err !== undefined ? { status: 2, err: r.err } : makeHere(core, r.args);
  },
  // The review of the font file a make wrote at `path` (its arguments `args`).
  review(core, { args, path }) {
    const r = core.reviewGlyphs(args, path);
    return r.json !== undefined ? { review: JSON.parse(r.json) } : { err: r.err };
  },
  // One cell (72 bytes) of `codePoint` judged for the make `args`, near the
  // face's shift; with its outline's coverage.
  judge(core, { args, codePoint, cell, shiftX, shiftY }) {
    const r = core.judgeGlyph(args, codePoint, cell, shiftX, shiftY);
    return r.json !== undefined ? { glyph: JSON.parse(r.json), coverage: r.coverage } : { err: r.err };
  },
  faces(core, { path }) { const r = core.facesOfFile(path); return r.json !== undefined ? { faces: JSON.parse(r.json) } : { err: r.err }; },
};

// The buffers of a result to hand over rather than copy.
function transferables(result) {
  const list = [];
  const add = (a) => { if (a instanceof Uint8Array) list.push(a.buffer); };
  if (result && typeof result === 'object') {
    add(result.records);
    add(result.coverage);
    if (result.files) Object.values(result.files).forEach(add);
  }
  return list;
}

self.onmessage = async (event) => {
  const { id, op } = event.data;
  try {
    const core = await ready;
    for (const dir of ['/fonts', '/fonts/installed', '/fonts/user', '/base', '/overrides', '/out'])
      try { core.FS.mkdir(dir); } catch (e) { /* it exists */ }
    let result;
    try {
      result = ops[op](core, event.data);
    } catch (e) {
      // A request the core refused: its one line, as a command's failure.
      if (!(e instanceof RequestRefused)) throw e;
      result = { status: 2, out: '', err: e.message, json: '', value: null, files: {} };
    }
    self.postMessage({ id, result }, transferables(result));
  } catch (e) {
    self.postMessage({ id, error: String(e && e.message ? e.message : e) });
  }
};
