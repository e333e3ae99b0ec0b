// The argument lists the page hands to kvfont's code: the page's choices
// become exactly the options `kvfont make` and `kvfont compare` take on the
// command line, so a made file can be checked against the native tool.
// Pure functions of a plain object, so that node can run them too.

// The folders of the module's file system.
export const Folders = Object.freeze({
  installed: '/fonts/installed',
  user: '/fonts/user',
  base: '/base',
  overrides: '/overrides',
  out: '/out',
});

// The face argument: {kind: 'file', path, index} or {kind: 'installed', family}.
function faceArguments(face) {
  if (!face) return [];
  if (face.kind === 'file') {
    const args = ['--font-file', face.path];
    if (face.index > 0) args.push('--face-index', String(face.index));
    return args;
  }
  return ['--face', face.family];
}

// A text field's value with blanks trimmed; '' when unset.
function trimmed(value) {
  return value === undefined || value === null ? '' : String(value).trim();
}

// The options of the rendering and the shifts, shared by make and compare.
function renderingArguments(o) {
  const args = [];
  if (trimmed(o.pixelSize) !== '') args.push('--pixel-size', trimmed(o.pixelSize));
  if (o.noEmbeddedBitmaps) args.push('--no-embedded-bitmaps');
  if (trimmed(o.shiftX) !== '' && Number(o.shiftX) !== 0) args.push('--shift-x', trimmed(o.shiftX));
  if (trimmed(o.shiftY) !== '' && Number(o.shiftY) !== 0) args.push('--shift-y', trimmed(o.shiftY));
  return args;
}

// The ranges field: code points or ranges separated by blanks or commas,
// each as kvfont's --range takes it (U+XXXX or U+XXXX-U+YYYY).
export function rangeList(text) {
  return trimmed(text).split(/[\s,]+/).filter((r) => r !== '');
}

// The arguments after "make" for the choices `o`:
//   face, size, pixelSize, weight ('' for the face's own), hangul, ascii,
//   ranges (text), hinting ('' for the default), threshold, noEmbeddedBitmaps,
//   legible, shiftX, shiftY, base (path or ''), widths ('' | keep | fixed |
//   fixed:N), digitsEqual, missing ('' | base | fallback), fallbackFaces
//   (family names), overrides (true when override PNGs are given).
// Options left at their default are left out, as a person would type it.
export function makeArguments(o, { report = true } = {}) {
  const args = [...faceArguments(o.face)];
  if (trimmed(o.size) !== '' && trimmed(o.size) !== '24' && trimmed(o.pixelSize) === '') args.push('--size', trimmed(o.size));
  if (trimmed(o.weight) !== '') args.push('--weight', trimmed(o.weight));
  if (o.hangul) args.push('--hangul');
  if (o.ascii) args.push('--ascii');
  for (const r of rangeList(o.ranges)) args.push('--range', r);
  if (trimmed(o.hinting) !== '') args.push('--hinting', trimmed(o.hinting));
  if (trimmed(o.threshold) !== '') args.push('--threshold', trimmed(o.threshold));
  if (o.legible) args.push('--legible');
  args.push(...renderingArguments(o));
  if (trimmed(o.base) !== '') args.push('--base', trimmed(o.base));
  if (trimmed(o.widths) !== '') args.push('--widths', trimmed(o.widths));
  if (o.digitsEqual) args.push('--digits-equal');
  if (trimmed(o.missing) !== '') args.push('--missing', trimmed(o.missing));
  if (trimmed(o.missing) === 'fallback')
    for (const family of o.fallbackFaces || []) args.push('--fallback-face', family);
  if (o.overrides) args.push('--override', Folders.overrides);
  args.push('-C', Folders.out);
  if (report) args.push('--report', `${Folders.out}/report.json`);
  return args;
}

// The arguments after "compare": the face, size, weight and rendering
// options that compare shares with make, the sheet into /out/compare.png.
export function compareArguments(o) {
  const args = [...faceArguments(o.face)];
  if (trimmed(o.size) !== '' && trimmed(o.size) !== '24' && trimmed(o.pixelSize) === '') args.push('--size', trimmed(o.size));
  if (trimmed(o.weight) !== '') args.push('--weight', trimmed(o.weight));
  args.push(...renderingArguments(o));
  args.push('-o', `${Folders.out}/compare.png`);
  return args;
}

const HANGUL_FIRST = 0xac00, HANGUL_LAST = 0xd7a3;

// Is `cp` a letter or digit of ASCII (what --ascii converts)?
function isAsciiLetterOrDigit(cp) {
  return (cp >= 0x30 && cp <= 0x39) || (cp >= 0x41 && cp <= 0x5a) || (cp >= 0x61 && cp <= 0x7a);
}

// The code points a range text names ('U+XXXX' or 'U+XXXX-U+YYYY'), or null.
export function parseRange(text) {
  const m = /^U\+([0-9A-Fa-f]{1,4})(?:-U\+([0-9A-Fa-f]{1,4}))?$/.exec(text.trim());
  if (!m) return null;
  const first = parseInt(m[1], 16), last = m[2] ? parseInt(m[2], 16) : first;
  return first <= last ? { first, last } : null;
}

// Does make with choices `o` convert `cp`? No range chosen means both of
// the dialog's ranges, as kvfont's default.
export function converts(o, cp) {
  const ranges = rangeList(o.ranges).map(parseRange).filter(Boolean);
  const anyChosen = o.hangul || o.ascii || ranges.length > 0;
  const hangul = o.hangul || !anyChosen, ascii = o.ascii || !anyChosen;
  if (hangul && cp >= HANGUL_FIRST && cp <= HANGUL_LAST) return true;
  if (ascii && isAsciiLetterOrDigit(cp)) return true;
  return ranges.some((r) => cp >= r.first && cp <= r.last);
}

// Sorted distinct code points as the fewest --range texts.
export function rangesOf(codePoints) {
  const sorted = [...new Set(codePoints)].sort((a, b) => a - b);
  const hex = (cp) => 'U+' + cp.toString(16).toUpperCase().padStart(4, '0');
  const out = [];
  for (let i = 0; i < sorted.length; ) {
    let j = i;
    while (j + 1 < sorted.length && sorted[j + 1] === sorted[j] + 1) ++j;
    out.push(sorted[i] === sorted[j] ? hex(sorted[i]) : `${hex(sorted[i])}-${hex(sorted[j])}`);
    i = j + 1;
  }
  return out;
}

// The make arguments of the preview: the same choices, but only the
// characters of `codePoints` that the full make converts (the ten digits
// all together when --digits-equal makes them one width), into
// /out/preview.FNT with its report.
export function previewArguments(o, codePoints) {
  let chosen = codePoints.filter((cp) => converts(o, cp));
  if (o.digitsEqual && chosen.some((cp) => cp >= 0x30 && cp <= 0x39))
    for (let d = 0x30; d <= 0x39; ++d) if (converts(o, d)) chosen.push(d);
  const full = makeArguments({ ...o, hangul: false, ascii: false, ranges: '' }, { report: false });
  const args = full.slice(0, full.indexOf('-C'));
  // With nothing to convert, U+FFFF (a noncharacter, never shown) stands in,
  // so that the preview file is the starting file as it is.
  for (const r of rangesOf(chosen.length > 0 ? chosen : [0xffff])) args.push('--range', r);
  // A worker's module has one thread.
  args.push('-o', `${Folders.out}/preview.FNT`, '--report', `${Folders.out}/preview.json`, '--jobs', '1');
  return args;
}
