// The page: the user's choices become kvfont's arguments, the core runs them
// in Web Workers (one for the preview, a pool for the conversion), and the
// files it writes come back as downloads, a preview, a grid and a report.
import { makeArguments, compareArguments, previewArguments, parseRange, Folders } from './args.mjs';
import { textsFor } from './texts.mjs';
import { CoreWorker } from './core-client.mjs';
import { ConversionPool } from './conversion.mjs';
import { drawText, drawCell, cellCanvas, width, codeUnits } from './cells.mjs';
import { readFontFile, readBaseFile, readOverrideFile, safeName } from './fonts.mjs';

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
  userFonts: [],      // {name, path, bytes, token, faces: [{index, family, style, hangul, letters}]}
  installed: [],      // {path, bytes, token}
  families: [],       // installed families as kvfont faces lists them: {family, line, hangulAll, lettersAll}
  base: null,         // {name, path, bytes, token}
  overrides: [],      // {name, path, bytes, token}
  made: null,         // {font, report, name}
};
const FOLDERS = [Folders.installed, Folders.user, Folders.base, Folders.overrides];

function allFiles() {
  return [...state.installed, ...state.userFonts, ...(state.base ? [state.base] : []), ...state.overrides];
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
function say(text, ok = false) {
  $('message').textContent = text;
  $('message').classList.toggle('ok', ok);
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
  return choice.kind === 'file' ? { kind: 'file', path: choice.path, index: choice.index } : { kind: 'installed', family: choice.family };
}

function readOptions() {
  const widthsChoice = $('widths').value;
  return {
    face: selectedFace(),
    size: $('size').value,
    pixelSize: $('pixel-size').value,
    weight: $('weight').value,
    hangul: $('hangul').checked,
    ascii: $('ascii').checked,
    ranges: $('ranges').value,
    hinting: $('hinting').value,
    threshold: $('threshold').value,
    noEmbeddedBitmaps: $('no-embedded-bitmaps').checked,
    legible: $('legible').checked,
    shiftX: $('shift-x').value,
    shiftY: $('shift-y').value,
    base: state.base ? state.base.path : '',
    widths: widthsChoice === 'fixed:N' ? `fixed:${$('fixed-width').value}` : widthsChoice,
    digitsEqual: $('digits-equal').checked,
    missing: $('missing').value,
    fallbackFaces: [...$('fallback-faces').selectedOptions].map((o) => o.value),
    overrides: state.overrides.length > 0,
  };
}

// A shell word, quoted where it needs it.
const shellWord = (w) => (/^[\w@%+=:,./-]+$/.test(w) ? w : `'${w.replace(/'/g, `'\\''`)}'`);

function showCommandLine() {
  const o = readOptions();
  $('command-line').textContent = o.face ? ['kvfont', 'make', ...makeArguments(o)].map(shellWord).join(' ') : '';
}

// ---- faces ---------------------------------------------------------------
const mark = (count, all) => (count >= all ? t.markAll : count > 0 ? t.markSome : t.markNone);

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
        const label = `${info.family}${info.style ? ' ' + info.style : ''} — ${f.name}${f.faces.length > 1 ? ` #${info.index}` : ''} (${t.marks({ hangulMark: mark(info.hangul, 11172), lettersMark: mark(info.letters, 62) })})`;
        group.append(new Option(label, JSON.stringify({ kind: 'file', path: f.path, index: info.index })));
      }
    face.append(group);
  }
  if (state.families.length > 0) {
    const group = document.createElement('optgroup');
    group.label = t.groupInstalled;
    for (const fam of state.families)
      group.append(new Option(`${fam.family} (${t.marks(fam)})`, JSON.stringify({ kind: 'installed', family: fam.family })));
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
  const whole = faces.filter((f) => f.hangul >= 11172);
  return (whole.find((f) => / KR\b/.test(f.family)) ?? whole[0] ?? faces[0])?.index ?? 0;
}

// Reads `kvfont faces`' lines: "Family<TAB>Hangul: ...<TAB>letters and digits: ...".
function parseFaces(out) {
  return out.split('\n').filter(Boolean).map((line) => {
    const [family, hangul = '', letters = ''] = line.split('\t');
    const hangulMark = /all/.test(hangul) ? t.markAll : /none/.test(hangul) ? t.markNone : t.markSome;
    const lettersMark = /yes/.test(letters) ? t.markAll : /no\b|none/.test(letters) ? t.markNone : t.markSome;
    return { family, line, hangulMark, lettersMark };
  });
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
    const r = await preview.call('run', { args: ['faces'] });
    state.families = parseFaces(r.out);
    $('installed-list').textContent = r.out;
  } catch (e) { say(t.errWorker(e.message)); }
  note.textContent = t.localFontsDone(state.installed.length);
  fillFaceLists();
  changed();
}

// ---- preview -------------------------------------------------------------
let previewRunning = false, previewAgain = false, previewTimer = 0;

// The code points of the grid's range, or null when it is no range.
function gridCodePoints() {
  const range = parseRange($('grid-range').value);
  if (!range) return null;
  const cps = [];
  for (let cp = range.first; cp <= range.last && cps.length < GRID_LIMIT; ++cp) cps.push(cp);
  return cps;
}

// Marks the preview as shown; the first time, when since navigation.
function previewShown(face) {
  $('preview').dataset.shown = String(Date.now());
  $('preview').dataset.face = face ? JSON.stringify(face) : '';
  if (document.body.dataset.firstPreviewMs === undefined) {
    document.body.dataset.firstPreviewMs = String(Math.round(performance.now()));
    startPool();
  }
}

// Without a face, the preview is the starting file's own cells (kvfont show).
async function previewStartingFile(text) {
  const r = await preview.call('run', { args: ['show', state.base ? state.base.path : '--base', '--text', text || ' ', '--scale', '2', '-o', `${Folders.out}/preview.png`] });
  const png = r.files['preview.png'];
  if (r.status !== 0 || !png) return firstLines(r.err);
  const image = await createImageBitmap(new Blob([png], { type: 'image/png' }));
  const canvas = $('preview-canvas');
  canvas.width = image.width;
  canvas.height = image.height;
  canvas.getContext('2d').drawImage(image, 0, 0);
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
    const r = await preview.call('make', { args: previewArguments(o, [...codeUnits(text), ...grid]) });
    const font = r.files?.['preview.FNT'];
    if (r.status !== 0 || !font) {
      status.textContent = firstLines(r.err);
      status.classList.add('bad');
    } else {
      status.classList.remove('bad');
      const report = r.files['preview.json'] ? JSON.parse(new TextDecoder().decode(r.files['preview.json'])) : null;
      drawText($('preview-canvas'), font, text, 2);
      drawGrid(font, report);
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

function showReport(report, font, printed) {
  const box = $('report');
  const list = document.createElement('ul');
  const item = (label, content) => {
    const li = document.createElement('li');
    li.append(`${label}: `, content);
    list.append(li);
  };
  item(t.reportFace, `${report.face?.family ?? ''} (${report.face?.fontFile ?? ''})`);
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
  const pre = document.createElement('pre');
  pre.textContent = printed;
  box.replaceChildren(list, pre);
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
    const r = await myPool.make(makeArguments(o), allFiles(), FOLDERS, (done, total) => {
      progress.value = total ? done / total : 1;
      $('progress-text').textContent = done < total ? t.progressDrawing(done, total) : t.progressWriting;
    });
    const name = Object.keys(r.files || {}).find((n) => /\.FNT$/i.test(n));
    if (r.status !== 0 || !name) { say(t.errMake(firstLines(r.err) || `status ${r.status}`)); return; }
    const font = r.files[name];
    const reportBytes = r.files['report.json'];
    const report = reportBytes ? JSON.parse(new TextDecoder().decode(reportBytes)) : {};
    state.made = { font, report, name };
    const fontLink = $('download-font');
    fontLink.href = URL.createObjectURL(new Blob([font], { type: 'application/octet-stream' }));
    fontLink.download = name;
    fontLink.textContent = t.downloadFont(name);
    fontLink.hidden = false;
    const reportLink = $('download-report');
    reportLink.href = URL.createObjectURL(new Blob([reportBytes || '{}'], { type: 'application/json' }));
    reportLink.textContent = t.downloadReport;
    reportLink.hidden = false;
    showReport(report, font, r.out);
    progress.value = 1;
    say(t.made(name), true);
    document.body.dataset.madeMs = String(Math.round(performance.now() - started));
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
    const r = await preview.call('run', { args: ['compare', ...compareArguments(o), '--text', $('preview-text').value || t.previewDefault, '--scale', '2'] });
    const png = r.files['compare.png'];
    if (r.status !== 0 || !png) { say(t.errMake(firstLines(r.err))); return; }
    const img = $('compare-image');
    if (img.src) URL.revokeObjectURL(img.src);
    img.src = URL.createObjectURL(new Blob([png], { type: 'image/png' }));
    img.alt = t.compareAlt;
    img.hidden = false;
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
  el.addEventListener(el.tagName === 'SELECT' || el.type === 'checkbox' ? 'change' : 'input', changed);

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
