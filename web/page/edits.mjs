// The glyphs edited by hand, kept in the browser (IndexedDB) under a key of
// the face and options they were drawn for, until the user discards them:
// each code point's 72 cell bytes and its width (null: measured from the
// ink, as kvfont measures an override's). As files they are what kvfont
// make --override takes: U+XXXX.png pictures and widths.txt.
import { glyphPng } from './glyph-png.mjs';

const DATABASE = 'typoran-edits', STORE = 'edits';

export const hex = (cp) => 'U+' + cp.toString(16).toUpperCase().padStart(4, '0');

function openDatabase() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(DATABASE, 1);
    request.onupgradeneeded = () => request.result.createObjectStore(STORE);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

// One request on the store, as a promise.
async function onStore(mode, work) {
  const db = await openDatabase();
  try {
    return await new Promise((resolve, reject) => {
      const tx = db.transaction(STORE, mode);
      const request = work(tx.objectStore(STORE));
      tx.oncomplete = () => resolve(request.result);
      tx.onerror = () => reject(tx.error);
    });
  } finally { db.close(); }
}

export class EditStore {
  constructor() {
    this.key = null;
    this.glyphs = new Map();  // cp -> {cell: Uint8Array(72), width: number|null}
    this.version = 0;         // counts the changes, so that files made of them are made again
    this.saving = Promise.resolve();
  }

  // Loads the edits kept under `key` (they replace those in memory).
  async load(key) {
    this.key = key;
    let stored = null;
    try { stored = await onStore('readonly', (s) => s.get(key)); } catch (e) { stored = null; }
    if (this.key !== key) return;
    this.glyphs = new Map((stored || []).map(({ cp, cell, width }) => [cp, { cell: new Uint8Array(cell), width }]));
    ++this.version;
  }

  // Puts the edit of `cp` ({cell, width}), or takes it away (null), and keeps the whole set.
  set(cp, edit) {
    if (edit) this.glyphs.set(cp, { cell: edit.cell.slice(), width: edit.width });
    else this.glyphs.delete(cp);
    ++this.version;
    this.save();
  }

  // Every edit replaced by `glyphs` (a Map as above).
  replaceAll(glyphs) {
    this.glyphs = new Map(glyphs);
    ++this.version;
    this.save();
  }

  save() {
    const key = this.key;
    if (key == null) return this.saving;
    const value = [...this.glyphs].map(([cp, { cell, width }]) => ({ cp, cell: Array.from(cell), width }));
    // One save after another, so that the last change is the one kept.
    this.saving = this.saving.then(() => onStore('readwrite', (s) => (value.length ? s.put(value, key) : s.delete(key))))
      .catch(() => {});
    return this.saving;
  }

  // The edits as kvfont make --override takes them: [{name, bytes}], the
  // pictures in code-point order, then widths.txt when any width is given.
  files() {
    const cps = [...this.glyphs.keys()].sort((a, b) => a - b);
    const files = cps.map((cp) => ({ name: `${hex(cp)}.png`, bytes: glyphPng(this.glyphs.get(cp).cell) }));
    const widths = cps.filter((cp) => this.glyphs.get(cp).width != null).map((cp) => `${hex(cp)} ${this.glyphs.get(cp).width}\n`);
    if (widths.length) files.push({ name: 'widths.txt', bytes: new TextEncoder().encode(widths.join('')) });
    return files;
  }
}

// The edits of the files of an override folder ([{name, bytes}], as a zip of
// the edits holds them): a Map as EditStore keeps, or {error: name}.
export async function editsOfFiles(files, cellOfPng) {
  const glyphs = new Map();
  const widths = files.find((f) => f.name.replace(/^.*\//, '') === 'widths.txt');
  for (const file of files) {
    const name = file.name.replace(/^.*\//, '');
    if (file === widths || name.startsWith('.')) continue;
    const m = /^U\+([0-9A-Fa-f]{1,4})\.png$/i.exec(name);
    const cell = m ? await cellOfPng(file.bytes) : null;
    if (!cell) return { error: name };
    glyphs.set(parseInt(m[1], 16), { cell, width: null });
  }
  if (widths) {
    for (const line of new TextDecoder().decode(widths.bytes).split(/\r?\n/)) {
      if (!line.trim() || line.startsWith('#')) continue;
      const m = /^\s*U\+([0-9A-Fa-f]{1,4})\s+(\d{1,3})\s*$/i.exec(line);
      const cp = m ? parseInt(m[1], 16) : -1;
      if (!m || Number(m[2]) > 255 || !glyphs.has(cp)) return { error: `widths.txt: ${line}` };
      glyphs.get(cp).width = Number(m[2]);
    }
  }
  return { glyphs };
}
