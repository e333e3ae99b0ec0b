// The page: the user's choices become a request of named values, from which
// the core builds kvfont's arguments and runs them in Web Workers (one for
// the preview, a pool for the conversion); the files it writes and the
// values it gives come back as downloads, a preview, a grid and a report.
import { makeRequest, Folders } from './request.mjs';
import { textsFor } from './texts.mjs';
import { CoreWorker } from './core-client.mjs';
import { ConversionPool } from './conversion.mjs';
import { drawText, drawCell, cellCanvas, cellOf, width, codeUnits, GLYPH } from './cells.mjs';
import { readFontFile, readBaseFile, readOverrideFile, safeName } from './fonts.mjs';
import { EditStore, editsOfFiles } from './edits.mjs';
import { cellOfPng } from './glyph-png.mjs';
import { flaggedGlyphs, filtered } from './review.mjs';
import { GlyphEditor } from './editor.mjs';
import { writeZip, readZip } from './zip.mjs';

const $ = (id) => document.getElementById(id);
const params = new URLSearchParams(location.search);
const t = textsFor(params.get('lang') || navigator.language);
const GRID_LIMIT = 1024;

// ---- texts -------------------------------------------------------------
document.documentElement.lang = t.lang;
document.title = t.title;
for (const el of document.querySelectorAll('[data-t]')) {
  const text = t[el.dataset.t];
  if (typeof text === 'string') el.textContent = text;
}
$('preview-text').value = t.previewDefault;

// ---- state ---------------------------------------------------------------
let tokens = 0;
const state = {
  userFonts: [],      // {name, path, bytes, token, faces: [{index, family, style, hangul, allCommonHangul, lettersAndDigits}]}
  installed: [],      // {path, bytes, token}
  families: [],       // installed families as kvfont faces gives them: {family, hangul, allCommonHangul, lettersAndDigits}
  base: null,         // {name, path, bytes, token}
  overrides: [],      // {name, path, bytes, token}
  made: null,         // {font, report, name, args}
  review: null,       // the core's review of the made file, or null
  flagged: [],        // flaggedGlyphs of it
  current: null,      // the code point open in the editor
  builtInBase: null,  // the bytes of the base image built into kvfont, once asked for
};
const FOLDERS = [Folders.installed, Folders.user, Folders.base, Folders.overrides];

// The glyphs edited by hand, kept in the browser per face and options.
const edits = new EditStore();
let editFiles = { version: -1, files: [] };
const cpOfOverrideName = (name) => parseInt(/^U\+([0-9A-Fa-f]{1,4})\./.exec(name)?.[1] ?? '-1', 16);

// What the page puts into the override folder: the pictures given, but
// those of edited glyphs, and the edits as kvfont make --override takes
// them (U+XXXX.png and widths.txt).
function overrideFiles() {
  if (editFiles.version !== edits.version)
    editFiles = { version: edits.version, files: edits.files().map(({ name, bytes }) => ({ name, path: `${Folders.overrides}/${name}`, bytes, token: ++tokens })) };
  return [...state.overrides.filter((o) => !edits.glyphs.has(cpOfOverrideName(o.name))), ...editFiles.files];
}

function allFiles() {
  return [...state.installed, ...state.userFonts, ...(state.base ? [state.base] : []), ...overrideFiles()];
}

// The number of conversion workers: one per core, or ?workers=N.
const workerCount = Math.max(1, Number(params.get('workers')) || navigator.hardwareConcurrency || 4);
const preview = new CoreWorker();
let pool = null;
// Every worker holds its own copy of every font: together they stay within
// this much memory, whatever the number of cores.
const MEMORY_BUDGET = 1536 * 1024 * 1024, MODULE_BYTES = 64 * 1024 * 1024;
function affordableWorkers() {
  const fonts = allFiles().reduce((n, f) => n + f.bytes.length, 0);
  return Math.max(1, Math.min(workerCount, Math.floor(MEMORY_BUDGET / (fonts + MODULE_BYTES))));
}
function poolReady() {
  pool ??= new ConversionPool(affordableWorkers());
  pool.shrinkTo(affordableWorkers());
  return pool;
}

// ---- messages ------------------------------------------------------------
// A message: an error or, with `tone` 'ok' or 'warn', a success or a
// success with something to look at.
function say(text, tone = '') {
  $('message').textContent = text;
  $('message').classList.toggle('ok', tone === 'ok' || tone === true);
  $('message').classList.toggle('warn', tone === 'warn');
}

// What the report says of the converted characters the face lacks or draws
// empty, as the message's words: their number and where each part came
// from; null when none is missing.
function missingSummary(report) {
  const missing = report.missing || {};
  const lacking = (report.lacking || []).reduce((n, g) => n + (g.codePoints || []).length, 0);
  const count = lacking + (missing.drawnEmpty || []).length;
  if (count === 0) return null;
  const sources = [];
  if (missing.treatment == null) {
    for (const g of report.lacking || []) {
      const n = (g.codePoints || []).length;
      if (n) sources.push(g.drawnBy == null ? t.missingBox(n) : t.missingDrawnBy(n, g.drawnBy));
    }
    if ((missing.drawnEmpty || []).length) sources.push(t.missingBlank(missing.drawnEmpty.length));
  } else {
    for (const g of missing.drawnByFallback || []) if ((g.codePoints || []).length) sources.push(t.missingDrawnBy(g.codePoints.length, g.drawnBy));
    if ((missing.keptFromBase || []).length) sources.push(t.missingKept(missing.keptFromBase.length));
  }
  return { count, total: report.converted ?? 0, face: report.face?.family ?? '', sources };
}
// kvfont's own message lines, without its usage hint.
const firstLines = (text) => String(text || '').trim().split('\n').filter((l) => l && !/^(Usage|Try) /.test(l)).slice(0, 3).join('\n');

function hideDownloads() {
  for (const id of ['download-font', 'download-report']) {
    const a = $(id);
    if (a.href) URL.revokeObjectURL(a.href);
    a.removeAttribute('href');
    a.hidden = true;
  }
}

// ---- the options ---------------------------------------------------------
function selectedFace() {
  const value = $('face').value;
  if (!value) return null;
  const choice = JSON.parse(value);
  if (choice.kind !== 'file') return { kind: 'installed', family: choice.family };
  const file = state.userFonts.find((f) => f.path === choice.path);
  return file ? { kind: 'file', file: { path: file.path, name: file.name }, index: choice.index } : null;
}

// A field's value, or '' when it is disabled or as the form started: the
// command's default, which the request then leaves out.
function formValue(id) {
  const el = $(id);
  if (el.disabled) return '';
  if (el.tagName === 'SELECT') {
    const start = [...el.options].find((o) => o.defaultSelected) ?? el.options[0];
    return el.value === start?.value ? '' : el.value;
  }
  return el.value.trim() === el.defaultValue.trim() ? '' : el.value.trim();
}

function readOptions() {
  const widthsChoice = formValue('widths');
  return {
    face: selectedFace(),
    size: formValue('size'),
    pixelSize: formValue('pixel-size'),
    weight: formValue('weight'),
    hangul: $('hangul').checked,
    ascii: $('ascii').checked,
    ranges: $('ranges').value,
    hinting: formValue('hinting'),
    threshold: formValue('threshold'),
    noEmbeddedBitmaps: $('no-embedded-bitmaps').checked,
    legible: $('legible').checked,
    shiftX: formValue('shift-x'),
    shiftY: formValue('shift-y'),
    base: state.base,
    widths: widthsChoice === 'fixed:N' ? `fixed:${$('fixed-width').value.trim()}` : widthsChoice,
    digitsEqual: $('digits-equal').checked,
    missing: formValue('missing'),
    fallbackFaces: $('fallback-faces').disabled ? [] : [...$('fallback-faces').selectedOptions].map((o) => o.value),
    overrides: overrideFiles(),
  };
}

// The key the edits are kept under: the face and every option of the make,
// as a person would type them, without the overrides.
function editsKey(o) {
  if (!o.face) return null;
  const { override, directory, ...rest } = makeRequest({ ...o, overrides: [] }, { shown: true });
  return JSON.stringify(rest);
}

// kvfont's command line for the choices, with the user's own file names,
// from the core: each word a piece of its own that does not break.
let commandLineAsked = 0;
async function showCommandLine() {
  const asked = ++commandLineAsked;
  const o = readOptions();
  const words = o.face
    ? (await preview.call('arguments', { command: 'make', request: makeRequest(o, { shown: true, overrideFolder: t.overrideFolder }) })).words ?? []
    : [];
  if (asked !== commandLineAsked) return;
  const pieces = [];
  for (const word of words) {
    if (pieces.length > 0) pieces.push(' ');
    pieces.push(Object.assign(document.createElement('span'), { className: 'word', textContent: word }));
  }
  $('command-line').replaceChildren(...pieces);
}

// ---- faces ---------------------------------------------------------------
const HANGUL_SYLLABLES = 11172;
// The marks of what a face draws, from the core's value of it.
const coverageMarks = (f) => ({
  hangulMark: f.hangul >= HANGUL_SYLLABLES ? t.markAll : f.hangul > 0 ? t.markSome : t.markNone,
  lettersMark: f.lettersAndDigits ? t.markAll : t.markNone,
});

function fillFaceLists() {
  const previous = $('face').value;
  const face = $('face');
  face.replaceChildren();
  if (state.userFonts.length === 0 && state.families.length === 0) {
    face.append(new Option(t.faceNone, ''));
  }
  if (state.userFonts.length > 0) {
    const group = document.createElement('optgroup');
    group.label = t.groupFiles;
    for (const f of state.userFonts)
      for (const info of f.faces) {
        const label = `${info.family}${info.style ? ' ' + info.style : ''} — ${f.name}${f.faces.length > 1 ? ` #${info.index}` : ''} (${t.marks(coverageMarks(info))})`;
        group.append(new Option(label, JSON.stringify({ kind: 'file', path: f.path, index: info.index })));
      }
    face.append(group);
  }
  if (state.families.length > 0) {
    const group = document.createElement('optgroup');
    group.label = t.groupInstalled;
    for (const fam of state.families)
      group.append(new Option(`${fam.family} (${t.marks(coverageMarks(fam))})`, JSON.stringify({ kind: 'installed', family: fam.family })));
    face.append(group);
  }
  if ([...face.options].some((o) => o.value === previous)) face.value = previous;
  const fallback = $('fallback-faces');
  const chosen = new Set([...fallback.selectedOptions].map((o) => o.value));
  fallback.replaceChildren(...state.families.map((fam) => {
    const option = new Option(fam.family, fam.family);
    option.selected = chosen.has(fam.family);
    return option;
  }));
}

async function addFontFiles(files) {
  const texts = [];
  for (const file of files) {
    const read = await readFontFile(file);
    if (read.error) { texts.push(read.error(t)); continue; }
    const path = `${Folders.user}/${safeName(read.name)}`;
    const entry = { name: read.name, path, bytes: read.bytes, token: ++tokens, faces: [] };
    try {
      await preview.call('write', { files: [{ path, bytes: read.bytes }] });
      const r = await preview.call('faces', { path });
      if (!r.faces) {
        texts.push(t.errFontRead(read.name, firstLines(r.err)));
        // The refused file goes; the others come back on the next request.
        await preview.call('clear', { dir: Folders.user });
        for (const p of [...preview.held.keys()]) if (p.startsWith(Folders.user + '/')) preview.held.delete(p);
        continue;
      }
      preview.held.set(path, entry.token);
      entry.faces = r.faces;
    } catch (e) { texts.push(t.errWorker(e.message)); continue; }
    state.userFonts = state.userFonts.filter((f) => f.path !== path).concat(entry);
  }
  if (texts.length > 0) { hideDownloads(); say(texts.join('\n')); } else say('');
  fillFaceLists();
  const last = state.userFonts[state.userFonts.length - 1];
  if (texts.length === 0 && last) $('face').value = JSON.stringify({ kind: 'file', path: last.path, index: preferredFace(last.faces) });
  changed();
}

// The face of a collection to start with: the Korean one of a CJK
// collection (all the syllables, a family named "... KR"), else the first
// that draws every syllable, else the first.
function preferredFace(faces) {
  const whole = faces.filter((f) => f.hangul >= HANGUL_SYLLABLES);
  return (whole.find((f) => / KR\b/.test(f.family)) ?? whole[0] ?? faces[0])?.index ?? 0;
}

// The installed families and what each draws, as a table.
function showInstalledList() {
  const row = (cells, tag) => {
    const tr = document.createElement('tr');
    for (const text of cells) tr.append(Object.assign(document.createElement(tag), { textContent: text }));
    return tr;
  };
  $('installed-list').replaceChildren(
    row([t.installedFamily, t.installedHangul, t.installedLetters], 'th'),
    ...state.families.map((f) => row([f.family, t.hangulCoverage(f), t.lettersCoverage(f)], 'td')));
}

async function useInstalledFonts() {
  const note = $('local-fonts-note');
  if (typeof window.queryLocalFonts !== 'function') { note.textContent = t.localFontsUnsupported; return; }
  note.textContent = t.localFontsLoading;
  let fonts;
  try { fonts = await window.queryLocalFonts(); } catch (e) { note.textContent = t.localFontsDenied; return; }
  // A collection's faces come as one blob each, the whole file: keep each
  // file once, told apart by its size and a digest of its two ends, so
  // that a file is read whole only once.
  const seen = new Map();
  const END = 65536;
  for (const font of fonts) {
    const blob = await font.blob();
    const ends = new Blob([blob.slice(0, END), blob.slice(Math.max(END, blob.size - END))]);
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', await ends.arrayBuffer()));
    const key = blob.size + ':' + Array.from(digest).join(',');
    if (!seen.has(key)) seen.set(key, new Uint8Array(await blob.arrayBuffer()));
  }
  if (seen.size === 0 && fonts.length === 0) { note.textContent = t.localFontsDenied; return; }
  state.installed = [...seen.values()].map((bytes, i) => ({ path: `${Folders.installed}/font-${i}`, bytes, token: ++tokens }));
  try {
    await preview.holdFiles(allFiles(), FOLDERS);
    const r = await preview.call('value', { command: 'faces', request: {} });
    if (r.status !== 0) throw new Error(firstLines(r.err));
    state.families = r.value;
    showInstalledList();
  } catch (e) { say(t.errWorker(e.message)); }
  note.textContent = t.localFontsDone(state.installed.length);
  fillFaceLists();
  changed();
}

// ---- preview -------------------------------------------------------------
let previewRunning = false, previewAgain = false, previewTimer = 0;

// The code points a range text names ('U+XXXX' or 'U+XXXX-U+YYYY'), or null.
function parseRange(text) {
  const m = /^U\+([0-9A-Fa-f]{1,4})(?:-U\+([0-9A-Fa-f]{1,4}))?$/.exec(text.trim());
  if (!m) return null;
  const first = parseInt(m[1], 16), last = m[2] ? parseInt(m[2], 16) : first;
  return first <= last ? { first, last } : null;
}

// The code points of the grid's range, or null when it is no range.
function gridCodePoints() {
  const range = parseRange($('grid-range').value);
  if (!range) return null;
  const cps = [];
  for (let cp = range.first; cp <= range.last && cps.length < GRID_LIMIT; ++cp) cps.push(cp);
  return cps;
}

// The preview text drawn from `font`, its lines wrapped to the width of its
// box; drawn again when the box changes its width.
const PREVIEW_SCALE = 2;
let previewDrawn = null;
function drawPreview(font, text) {
  previewDrawn = { font, text };
  const box = $('preview');
  const style = getComputedStyle(box);
  const inner = box.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
  drawText($('preview-canvas'), font, text, PREVIEW_SCALE, Math.max(GLYPH, Math.floor(inner / PREVIEW_SCALE)));
}
let previewBoxWidth = 0;
new ResizeObserver(() => {
  const boxWidth = $('preview').clientWidth;
  if (boxWidth === previewBoxWidth) return;
  previewBoxWidth = boxWidth;
  if (previewDrawn) drawPreview(previewDrawn.font, previewDrawn.text);
}).observe($('preview'));

// Marks the preview as shown; the first time, when since navigation.
function previewShown(face) {
  $('preview').dataset.shown = String(Date.now());
  $('preview').dataset.face = face ? JSON.stringify(face) : '';
  if (document.body.dataset.firstPreviewMs === undefined) {
    document.body.dataset.firstPreviewMs = String(Math.round(performance.now()));
    startPool();
  }
}

// Without a face, the preview is the starting file's own cells: the given
// file's, or the base image built into kvfont (kvfont basic).
async function previewStartingFile(text) {
  if (!state.base && !state.builtInBase) {
    const r = await preview.call('run', { command: 'basic', request: { directory: Folders.out } });
    const name = Object.keys(r.files || {}).find((n) => /\.FNT$/i.test(n));
    if (r.status !== 0 || !name) return firstLines(r.err);
    state.builtInBase = r.files[name];
  }
  drawPreview(state.base ? state.base.bytes : state.builtInBase, text || ' ');
  return null;
}

async function runPreview() {
  if (previewRunning) { previewAgain = true; return; }
  const o = readOptions();
  const status = $('preview-status');
  previewRunning = true;
  status.textContent = t.previewWorking;
  try {
    const text = $('preview-text').value;
    $('preview-canvas').setAttribute('aria-label', text);
    await preview.holdFiles(allFiles(), FOLDERS);
    if (!o.face) {
      const error = await previewStartingFile(text);
      status.textContent = error ?? t.previewNoFace;
      status.classList.toggle('bad', !!error);
      if (!error) previewShown();
      return;
    }
    const grid = gridCodePoints() ?? [];
    const r = await preview.call('preview', { request: makeRequest(o), codePoints: [...codeUnits(text), ...grid] });
    const font = r.files?.['preview.FNT'];
    if (r.status !== 0 || !font) {
      status.textContent = firstLines(r.err);
      status.classList.add('bad');
    } else {
      status.classList.remove('bad');
      drawPreview(font, text);
      drawGrid(font, r.value);
      status.textContent = t.previewShown;
      previewShown(o.face);
    }
  } catch (e) {
    status.textContent = t.errWorker(e.message);
  } finally {
    previewRunning = false;
    if (previewAgain) { previewAgain = false; runPreview(); }
  }
}

// Any change of a choice: the command line now, the preview a moment later.
function changed() {
  const key = editsKey(readOptions());
  if (key !== edits.key) {
    // Other options: their own edits, and no review of another make.
    clearReview();
    edits.load(key).then(() => { showEdits(); changed(); });
  }
  $('fallback-faces').disabled = $('missing').value !== '';
  showCommandLine();
  $('base-name').textContent = state.base ? t.given(state.base.name) : '';
  $('override-names').textContent = state.overrides.length ? t.given(state.overrides.map((o) => o.name).join(', ')) : '';
  clearTimeout(previewTimer);
  previewTimer = setTimeout(runPreview, 150);
}

// ---- grid and report -----------------------------------------------------
const hex = (cp) => 'U+' + cp.toString(16).toUpperCase().padStart(4, '0');
const cpOf = (text) => parseInt(text.slice(2), 16);

// The report's code points by what happened to them.
function reportMarks(report) {
  const sets = { blank: new Set(), lacking: new Set(), clipped: new Set() };
  if (!report) return sets;
  for (const cp of report.withoutInk || []) sets.blank.add(cp);
  for (const cp of report.missing?.drawnEmpty || []) sets.blank.add(cp);
  for (const group of report.lacking || []) for (const cp of group.codePoints || []) sets.lacking.add(cp);
  for (const key of ['inkInLastRow', 'inkInLastColumn', 'widthBeyondCell']) for (const cp of report[key] || []) sets.clipped.add(cp);
  return sets;
}

function drawGrid(font, report) {
  const grid = $('grid');
  const cps = gridCodePoints();
  if (!cps) { grid.replaceChildren(Object.assign(document.createElement('p'), { textContent: t.gridBad })); return; }
  const marks = reportMarks(report);
  grid.replaceChildren(...cps.map((cp) => {
    const button = document.createElement('button');
    button.type = 'button';
    const name = hex(cp);
    for (const kind of ['blank', 'lacking', 'clipped']) if (marks[kind].has(name)) button.classList.add(kind);
    button.title = `${name} ${String.fromCharCode(cp)} (${width(font, cp)})`;
    button.setAttribute('aria-label', button.title);
    button.append(cellCanvas(font, cp, 1));
    button.tabIndex = -1;
    button.addEventListener('click', () => showCell(font, cp));
    return button;
  }));
  // One cell in the tab order; the arrow keys move among them.
  if (grid.firstElementChild) grid.firstElementChild.tabIndex = 0;
}

function moveInGrid(event) {
  const cells = [...$('grid').children];
  const at = cells.indexOf(document.activeElement);
  if (at < 0) return;
  const columns = cells.filter((c) => c.offsetTop === cells[0].offsetTop).length || 1;
  const step = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -columns, ArrowDown: columns, Home: -at, End: cells.length - 1 - at }[event.key];
  if (step === undefined) return;
  event.preventDefault();
  const next = cells[Math.min(cells.length - 1, Math.max(0, at + step))];
  cells[at].tabIndex = -1;
  next.tabIndex = 0;
  next.focus();
}

function showCell(font, cp) {
  $('cell-view').hidden = false;
  $('cell-title').textContent = `${t.cellTitle(hex(cp), width(font, cp))} ${String.fromCharCode(cp)}`;
  drawCell($('cell-canvas'), font, cp, 12);
  $('cell-view').scrollIntoView({ block: 'nearest' });
}

function codePointButtons(list, font) {
  const span = document.createElement('span');
  span.className = 'cps';
  if (list.length === 0) span.textContent = t.reportNone;
  for (const name of list) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = `${name} ${String.fromCharCode(cpOf(name))}`;
    button.addEventListener('click', () => showCell(font, cpOf(name)));
    span.append(button);
  }
  return span;
}

// The name of the file the module read at `path`: the user's own, or none
// for the installed fonts, which the page knows by family only.
function fileNameOf(path) {
  return [...state.userFonts, ...(state.base ? [state.base] : [])].find((f) => f.path === path)?.name ?? '';
}

function showReport(report, font) {
  const box = $('report');
  const list = document.createElement('ul');
  const item = (label, content) => {
    const li = document.createElement('li');
    li.append(`${label}: `, content);
    list.append(li);
  };
  const file = fileNameOf(report.face?.fontFile);
  item(t.reportFace, `${report.face?.family ?? ''}${file ? ` (${file})` : ''}`);
  item(t.reportConverted, String(report.converted ?? ''));
  for (const group of report.lacking || []) item(`${t.reportLacking}, ${t.drawnBy(group.drawnBy)}`, codePointButtons(group.codePoints || [], font));
  const lists = [
    [t.reportWithoutInk, report.withoutInk], [t.reportLastRow, report.inkInLastRow], [t.reportLastColumn, report.inkInLastColumn],
    [t.reportBeyond, report.widthBeyondCell], [t.reportOverridden, report.overridden], [t.reportSkipped, report.skipped],
    [t.reportMissingEmpty, report.missing?.drawnEmpty], [t.reportMissingKept, report.missing?.keptFromBase],
  ];
  for (const [label, cps] of lists) item(label, codePointButtons((cps || []).filter((c) => typeof c === 'string'), font));
  for (const group of report.missing?.drawnByFallback || [])
    if (group && group.codePoints) item(`${t.reportMissingFallback}, ${t.drawnBy(group.drawnBy)}`, codePointButtons(group.codePoints, font));
  const parts = [list];
  const legibility = report.legibility;
  if (legibility) {
    const groups = ['syllables', 'lettersAndDigits', 'others'].map((key) => legibility[key]).filter(Boolean);
    const sum = (key) => groups.reduce((n, g) => n + (g[key] || 0), 0);
    item(t.reportKept, String(sum('estimatedStructureKept')));
    item(t.reportSplit, String(sum('estimatedSplit')));
    item(t.reportMerged, String(sum('estimatedMerged')));
    item(t.reportLost, String(sum('estimatedLost')));
    item(t.reportSpecks, String(sum('estimatedSpecks')));
    if (legibility.suggestLegible) parts.push(Object.assign(document.createElement('p'), { className: 'hint', textContent: t.reportSuggestLegible }));
  }
  box.replaceChildren(...parts);
}

// ---- make ----------------------------------------------------------------
let making = false;

function setMaking(on) {
  making = on;
  $('make').disabled = on;
  $('cancel').disabled = !on;
  if (!on) $('progress-text').textContent = '';
}

async function make() {
  if (making) return;
  const o = readOptions();
  hideDownloads();
  if (!o.face) { say(t.errNoFace); return; }
  say('');
  setMaking(true);
  const started = performance.now();
  const progress = $('progress');
  progress.value = 0;
  const myPool = poolReady();
  document.body.dataset.workers = String(myPool.workers.length);
  try {
    const r = await myPool.make(makeRequest(o), allFiles(), FOLDERS, (done, total) => {
      progress.value = total ? done / total : 1;
      $('progress-text').textContent = done < total ? t.progressDrawing(done, total) : t.progressWriting;
    });
    const name = Object.keys(r.files || {}).find((n) => /\.FNT$/i.test(n));
    if (r.status !== 0 || !name) { say(t.errMake(firstLines(r.err) || `status ${r.status}`)); return; }
    const font = r.files[name];
    const report = r.value ?? {};
    state.made = { font, report, name, args: r.args };
    const fontLink = $('download-font');
    fontLink.href = URL.createObjectURL(new Blob([font], { type: 'application/octet-stream' }));
    fontLink.download = name;
    fontLink.textContent = t.downloadFont(name);
    fontLink.hidden = false;
    const reportLink = $('download-report');
    // The bytes kvfont make --report writes.
    reportLink.href = URL.createObjectURL(new Blob([r.json || '{}'], { type: 'application/json' }));
    reportLink.textContent = t.downloadReport;
    reportLink.hidden = false;
    showReport(report, font);
    progress.value = 1;
    const summary = missingSummary(report);
    if (summary) say(t.madeWithMissing(name, summary.count, summary.total, summary.face, summary.sources), 'warn');
    else say(t.made(name), 'ok');
    document.body.dataset.madeMs = String(Math.round(performance.now() - started));
    reviewMade(myPool, r.args, name, report);
  } catch (e) {
    if (e.message !== 'cancelled') {
      say(t.errWorker(e.message));
      // A module that failed may be left unusable: the next make starts afresh.
      if (pool === myPool) { pool.terminate(); pool = null; }
    }
  } finally {
    if (pool === myPool || !pool) setMaking(false);
  }
}

function cancel() {
  if (!making || !pool) return;
  pool.terminate();
  pool = null;
  setMaking(false);
  $('progress').value = 0;
  say(t.cancelled);
}

// ---- compare -------------------------------------------------------------
async function compare() {
  const o = readOptions();
  if (!o.face) { say(t.errNoFace); return; }
  $('compare-run').disabled = true;
  try {
    await preview.holdFiles(allFiles(), FOLDERS);
    const request = { ...makeRequest(o), text: $('preview-text').value || t.previewDefault, scale: 2, output: `${Folders.out}/compare.png` };
    const r = await preview.call('value', { command: 'compare', request });
    const png = r.files['compare.png'];
    if (r.status !== 0 || !png) { say(t.errMake(firstLines(r.err))); return; }
    const img = $('compare-image');
    if (img.src) URL.revokeObjectURL(img.src);
    img.src = URL.createObjectURL(new Blob([png], { type: 'image/png' }));
    img.alt = t.compareAlt;
    img.hidden = false;
    // The rows of the picture, under the base font's, as the core counted them.
    const row = (text) => Object.assign(document.createElement('li'), { textContent: text });
    $('compare-rows').replaceChildren(row(t.compareBaseRow), ...r.value.rows.map((r) => row(`${t.compareChoice(r)}: ${t.compareCounts(r)}`)));
  } catch (e) {
    say(t.errWorker(e.message));
  } finally {
    $('compare-run').disabled = false;
  }
}

// ---- wiring --------------------------------------------------------------
async function setBase(file) {
  const read = await readBaseFile(file);
  if (read.error) {
    state.base = null;
    $('base-file').value = '';
    hideDownloads();
    say(read.error(t));
  } else {
    state.base = { name: file.name, path: `${Folders.base}/${safeName(file.name)}`, bytes: read.bytes, token: ++tokens };
    say('');
  }
  changed();
}

// Override images: added to those given before (a new image of a code point replaces the older).
async function addOverrides(files) {
  const texts = [];
  for (const file of files) {
    const read = await readOverrideFile(file);
    if (read.error) { texts.push(read.error(t)); continue; }
    const entry = { name: read.name, path: `${Folders.overrides}/${read.name.toUpperCase().replace(/\.PNG$/, '.png')}`, bytes: read.bytes, token: ++tokens };
    state.overrides = state.overrides.filter((o) => o.path !== entry.path).concat(entry);
  }
  if (texts.length > 0) { hideDownloads(); say(texts.join('\n')); } else say('');
  changed();
}

// A drop anywhere on the page: a .FNT is the starting file, a U+XXXX.png an
// override, anything else a font file.
async function dropped(files) {
  const fnt = files.filter((f) => /\.fnt$/i.test(f.name));
  const png = files.filter((f) => /\.png$/i.test(f.name) && /^U\+/i.test(f.name));
  const fonts = files.filter((f) => !fnt.includes(f) && !png.includes(f));
  if (fnt.length > 0) await setBase(fnt[fnt.length - 1]);
  if (png.length > 0) await addOverrides(png);
  if (fonts.length > 0) await addFontFiles(fonts);
}

$('font-file').addEventListener('change', (e) => { addFontFiles([...e.target.files]); e.target.value = ''; });
const drop = $('drop');
document.addEventListener('dragover', (e) => { e.preventDefault(); drop.classList.add('over'); });
document.addEventListener('dragleave', (e) => { if (!e.relatedTarget) drop.classList.remove('over'); });
document.addEventListener('drop', (e) => {
  e.preventDefault();
  drop.classList.remove('over');
  dropped([...e.dataTransfer.files]);
});
$('local-fonts').addEventListener('click', useInstalledFonts);

$('base-file').addEventListener('change', (e) => { if (e.target.files[0]) setBase(e.target.files[0]); });
$('base-clear').addEventListener('click', () => { state.base = null; $('base-file').value = ''; changed(); });
$('override-files').addEventListener('change', (e) => { addOverrides([...e.target.files]); e.target.value = ''; });
$('override-clear').addEventListener('click', () => { state.overrides = []; $('override-files').value = ''; changed(); });

$('widths').addEventListener('change', () => { $('fixed-width').hidden = $('widths').value !== 'fixed:N'; });
$('pixel-size').addEventListener('input', () => { $('size').disabled = $('pixel-size').value.trim() !== ''; });
for (const el of document.querySelectorAll('main input:not([type=file]), main select, main textarea'))
  // The review's own fields choose what is shown, not what is made.
  if (!el.closest('#review')) el.addEventListener(el.tagName === 'SELECT' || el.type === 'checkbox' ? 'change' : 'input', changed);

$('grid').addEventListener('keydown', moveInGrid);
$('make').addEventListener('click', make);
$('cancel').addEventListener('click', cancel);
$('compare-run').addEventListener('click', compare);
document.addEventListener('keydown', (e) => { if (e.key === 'Escape' && making) cancel(); });

fillFaceLists();
showCommandLine();
runPreview();
// Starts the conversion workers once the page is idle, so that their
// modules load while the user chooses, without delaying the preview.
// The conversion workers load once the first preview is shown (or after a
// few seconds without one), so that their modules do not delay it.
let poolStarted = false;
function startPool() {
  if (poolStarted) return;
  poolStarted = true;
  const warming = poolReady();
  warming.warm().then(() => { document.body.dataset.workersReady = String(warming.workers.length); }, () => {});
}
setTimeout(startPool, 3000);

// ---- review and edit -----------------------------------------------------
const REVIEW_SHOWN = 200;
const kindWords = (kinds) => kinds.map((k) => t[`kind${k[0].toUpperCase()}${k.slice(1)}`]).join(', ');

function clearReview() {
  state.review = null;
  state.flagged = [];
  state.current = null;
  $('editor').hidden = true;
  $('review-summary').textContent = t.reviewEmpty;
  $('review-list').replaceChildren();
  delete document.body.dataset.reviewed;
  showReviewButtons();
}

async function reviewMade(myPool, args, name, report) {
  clearReview();
  $('review-summary').textContent = t.reviewWorking;
  let review = null;
  try {
    const r = await myPool.review(args, name);
    review = r.review ?? null;
    if (!review) $('review-summary').textContent = firstLines(r.err);
  } catch (e) { if (e.message !== 'cancelled') $('review-summary').textContent = t.errWorker(e.message); }
  if (state.made?.args !== args) return;
  state.review = review;
  state.flagged = flaggedGlyphs(review, report);
  showReviewList();
  document.body.dataset.reviewed = String(state.flagged.length);
}

function reviewFilter() {
  return filtered(state.flagged, parseRange($('review-range').value), $('review-kind').value);
}

function showReviewList() {
  if (!state.made) return;
  const list = reviewFilter();
  const shown = list.slice(0, REVIEW_SHOWN);
  $('review-summary').textContent = state.flagged.length === 0 ? t.reviewNone
    : t.reviewSummary(shown.length, list.length, state.review?.judged ?? 0);
  $('review-list').replaceChildren(...shown.map((g) => {
    const button = document.createElement('button');
    button.type = 'button';
    button.dataset.cp = String(g.cp);
    button.textContent = `${hex(g.cp)} ${String.fromCharCode(g.cp)}`;
    const edited = edits.glyphs.has(g.cp);
    if (edited) button.append(Object.assign(document.createElement('span'), { className: 'edited', textContent: ' ✎' }));
    button.title = kindWords(g.kinds);
    button.setAttribute('aria-label', t.glyphLabel(hex(g.cp), String.fromCharCode(g.cp), kindWords(g.kinds), edited));
    if (g.cp === state.current) button.setAttribute('aria-current', 'true');
    button.addEventListener('click', () => openGlyph(g.cp));
    return button;
  }));
  showReviewButtons();
}

function showReviewButtons() {
  const any = state.made && reviewFilter().length > 0;
  $('review-next').disabled = $('review-previous').disabled = !any;
}

// Opens the next (+1) or previous (-1) flagged glyph of the filter.
function stepFlagged(direction) {
  const list = reviewFilter();
  if (list.length === 0) return;
  const at = list.findIndex((g) => g.cp === state.current);
  const next = at < 0 ? (direction > 0 ? 0 : list.length - 1) : Math.min(list.length - 1, Math.max(0, at + direction));
  openGlyph(list[next].cp);
}

// The cell and width of `cp` as the options draw it without the edits:
// a preview of that one character.
// The pictures given, without the edits, in a folder of their own, so that
// a preview running meanwhile keeps its override folder.
const GIVEN_OVERRIDES = '/overrides-given';
async function drawnGlyph(cp) {
  const o = readOptions();
  const given = state.overrides.map((f) => ({ ...f, path: `${GIVEN_OVERRIDES}/${f.path.split('/').pop()}` }));
  await preview.holdFiles([...allFiles(), ...given], [...FOLDERS, GIVEN_OVERRIDES]);
  const request = { ...makeRequest({ ...o, overrides: state.overrides }), override: given.length ? GIVEN_OVERRIDES : '' };
  const r = await preview.call('preview', { request, codePoints: [cp] });
  const font = r.files?.['preview.FNT'];
  if (r.status !== 0 || !font) return { cell: cellOf(state.made.font, cp), width: width(state.made.font, cp) };
  return { cell: cellOf(font, cp), width: width(font, cp) };
}

async function openGlyph(cp) {
  if (!state.made) return;
  state.current = cp;
  const g = state.flagged.find((f) => f.cp === cp);
  $('editor').hidden = false;
  $('editor-title').textContent = `${t.editorTitle(hex(cp), String.fromCharCode(cp))}${g ? ` — ${kindWords(g.kinds)}` : ''}`;
  $('editor-canvas').setAttribute('aria-label', t.editorTitle(hex(cp), String.fromCharCode(cp)));
  for (const b of $('review-list').children) b.toggleAttribute('aria-current', Number(b.dataset.cp) === cp);
  for (const b of $('review-list').children) if (b.hasAttribute('aria-current')) b.setAttribute('aria-current', 'true');
  const edit = edits.glyphs.get(cp);
  const drawn = await drawnGlyph(cp);
  if (state.current !== cp) return;
  const start = edit ?? drawn;
  editor.open(cp, start.cell, start.width, drawn);
  document.body.dataset.editing = String(cp);
}

// The make's arguments for judging one cell: the same face, size and weight;
// the override folder is left out, as it changes while one draws.
function judgeArgs(args) {
  const out = [];
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--override') { ++i; continue; }
    out.push(args[i]);
  }
  return out;
}

async function judgeCell(cp, cell) {
  if (!state.made) return null;
  try {
    await preview.holdFiles(allFiles(), FOLDERS);
    return await preview.call('judge', {
      args: judgeArgs(state.made.args), codePoint: cp, cell, shiftX: state.review?.shiftX ?? 0, shiftY: state.review?.shiftY ?? 0,
    }, [cell.buffer]);
  } catch (e) { return { err: t.errWorker(e.message) }; }
}

const editor = new GlyphEditor(
  { canvas: $('editor-canvas'), outline: $('outline-canvas'), width: $('edit-width'), verdict: $('editor-verdict'), cursor: $('editor-cursor') },
  t,
  (cp, edit) => { edits.set(cp, edit); showEdits(); changed(); },
  judgeCell);

function showEdits() {
  const n = edits.glyphs.size;
  $('edits-summary').textContent = t.editsSummary(n);
  $('edits-download').disabled = n === 0;
  $('edits-discard').disabled = n === 0;
  document.body.dataset.edits = String(n);
  if (state.made) showReviewList();
}

// The zip of what the page puts into the override folder, in the folder
// the command line shown names: unpacked beside the font file, that
// command line makes the same file.
function downloadEdits() {
  const files = overrideFiles().map((f) => ({ name: `${t.overrideFolder}/${f.path.slice(Folders.overrides.length + 1)}`, bytes: f.bytes }));
  const link = document.createElement('a');
  link.href = URL.createObjectURL(writeZip(files));
  link.download = `${t.overrideFolder}.zip`;
  link.id = 'edits-link';
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

async function loadEdits(file) {
  try {
    const files = await readZip(new Uint8Array(await file.arrayBuffer()));
    const read = await editsOfFiles(files, cellOfPng);
    if (read.error) { say(t.errEditsZip(read.error)); return; }
    edits.replaceAll(new Map([...edits.glyphs, ...read.glyphs]));
    say('');
  } catch (e) { say(t.errEditsZip(e.message)); return; }
  showEdits();
  changed();
  if (state.current != null) openGlyph(state.current);
}

document.addEventListener('editor-history', (e) => {
  $('edit-undo').disabled = e.detail.undo === 0;
  $('edit-redo').disabled = e.detail.redo === 0;
});
$('editor-canvas').addEventListener('focus', () => { editor.draw(); editor.announce(); });
$('editor-canvas').addEventListener('blur', () => editor.draw());
$('edit-undo').addEventListener('click', () => editor.undo());
$('edit-redo').addEventListener('click', () => editor.redo());
for (const [id, dx, dy] of [['shift-left', -1, 0], ['shift-right', 1, 0], ['shift-up', 0, -1], ['shift-down', 0, 1]])
  $(id).addEventListener('click', () => editor.shift(dx, dy));
$('edit-discard').addEventListener('click', async () => {
  const cp = state.current;
  if (cp == null) return;
  edits.set(cp, null);
  showEdits();
  changed();
  openGlyph(cp);
});
$('edits-download').addEventListener('click', downloadEdits);
$('edits-file').addEventListener('change', (e) => { if (e.target.files[0]) loadEdits(e.target.files[0]); e.target.value = ''; });
$('edits-discard').addEventListener('click', () => {
  if (!window.confirm(t.discardConfirm)) return;
  edits.replaceAll(new Map());
  showEdits();
  changed();
  if (state.current != null) openGlyph(state.current);
});
$('review-next').addEventListener('click', () => stepFlagged(1));
$('review-previous').addEventListener('click', () => stepFlagged(-1));
$('review-range').addEventListener('input', showReviewList);
$('review-kind').addEventListener('change', showReviewList);
document.addEventListener('keydown', (e) => {
  const typing = /^(INPUT|TEXTAREA|SELECT)$/.test(e.target.tagName);
  if (typing || e.altKey || e.metaKey) return;
  const z = e.key === 'z' || e.key === 'Z';
  if (e.ctrlKey && z && !$('editor').hidden) { e.preventDefault(); if (e.shiftKey) editor.redo(); else editor.undo(); return; }
  if (e.ctrlKey) return;
  if (e.key === 'n' || e.key === 'N') stepFlagged(1);
  else if (e.key === 'p' || e.key === 'P') stepFlagged(-1);
});
showEdits();
