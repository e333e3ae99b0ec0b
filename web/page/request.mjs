// The page's choices as a request for kvfont's core: plain values named by
// the core's request fields (cli/CommandRequest.cpp), never by kvfont's
// option names. The core reads a request as the command line it stands
// for, builds kvfont's own arguments from it and the command line the page
// shows, and decides what is converted. Pure functions, so that node can
// run them too.

// The folders of the module's file system.
export const Folders = Object.freeze({
  installed: '/fonts/installed',
  user: '/fonts/user',
  base: '/base',
  overrides: '/overrides',
  out: '/out',
});

// The ranges field: code points or ranges separated by blanks or commas,
// each for the core to read as kvfont's --range reads it.
export function rangeList(text) {
  return String(text ?? '').trim().split(/[\s,]+/).filter((r) => r !== '');
}

// The make request for the choices `o` (as the page's form gives them: a
// value left as the form started is '', which the command takes as its
// default):
//   face ({kind: 'file', file: {path, name}, index} or {kind: 'installed',
//   family}), size, pixelSize, weight, hangul, ascii (the ticks), ranges
//   (text), hinting, threshold, noEmbeddedBitmaps, legible, shiftX, shiftY,
//   base ({path, name} or null), widths, digitsEqual, missing,
//   fallbackFaces (family names), overrides ([{path, name}]).
// With `shown`, the request of the command line a person would type: the
// user's own file names, the override images in `overrideFolder`, the font
// written into the current directory. Otherwise the module's own paths,
// the font written into /out.
export function makeRequest(o, { shown = false, overrideFolder = 'overrides' } = {}) {
  const name = (file) => (shown ? file.name : file.path);
  const face = o.face?.kind === 'file'
    ? { fontFile: name(o.face.file), faceIndex: o.face.index > 0 ? o.face.index : '' }
    : { face: o.face?.family ?? '' };
  return {
    ...face,
    size: o.size,
    pixelSize: o.pixelSize,
    weight: o.weight,
    hangul: o.hangul,
    ascii: o.ascii,
    ranges: rangeList(o.ranges),
    hinting: o.hinting,
    threshold: o.threshold,
    noEmbeddedBitmaps: o.noEmbeddedBitmaps,
    // Legible is the default: only its absence is said.
    plain: o.legible === false,
    shiftX: o.shiftX,
    shiftY: o.shiftY,
    baseFile: o.base ? name(o.base) : '',
    widths: o.widths,
    digitsEqual: o.digitsEqual,
    missing: o.missing,
    fallbackFaces: o.fallbackFaces,
    override: o.overrides.length === 0 ? '' : shown ? overrideFolder : Folders.overrides,
    directory: shown ? '' : Folders.out,
  };
}
