// Reading the cells of a made font file and drawing them as the player does.
// A font file is 65,536 cells of 72 bytes in code-point order, then one
// width byte per code point at 0x480000. A cell is three bands of eight
// rows; byte 24b + x holds column x of band b, its bit i the pixel at row
// 8b + i (bit 0, the least significant, the band's top row). A set bit is ink.

export const FONT_FILE_BYTES = 4784128;
export const GLYPH = 24;
const CELL_BYTES = 72;
const WIDTH_TABLE = 0x480000;

export function isFontFile(bytes) { return bytes && bytes.length === FONT_FILE_BYTES; }

export function width(font, cp) { return font[WIDTH_TABLE + cp]; }

export function pixel(font, cp, x, y) {
  return (font[cp * CELL_BYTES + Math.floor(y / 8) * GLYPH + x] >> (y % 8)) & 1;
}

// The pixel (x, y) of a cell alone: its 72 bytes in the same layout.
export function cellPixel(cell, x, y) { return (cell[Math.floor(y / 8) * GLYPH + x] >> (y % 8)) & 1; }

// The 72 bytes of the cell of `cp`, a copy.
export function cellOf(font, cp) { return font.slice(cp * CELL_BYTES, (cp + 1) * CELL_BYTES); }

// The UTF-16 code units of `text`, as the player indexes its cells.
export function codeUnits(text) {
  const units = [];
  for (let i = 0; i < text.length; ++i) units.push(text.charCodeAt(i));
  return units;
}

// Fills the ink of the cell of `cp` with its left top corner at (left, top), each font pixel scale x scale.
function fillCell(ctx, font, cp, left, top, scale) {
  for (let y = 0; y < GLYPH; ++y)
    for (let x = 0; x < GLYPH; ++x)
      if (pixel(font, cp, x, y)) ctx.fillRect(left + x * scale, top + y * scale, scale, scale);
}

// The width a line of cells takes: to the pen's end, or to the end of the
// last cell drawn when its ink reaches further.
function lineWidth(font, units) {
  let pen = 0, widest = 0;
  for (const cp of units) { widest = Math.max(widest, pen + GLYPH); pen += width(font, cp); }
  return Math.max(widest, pen);
}

// The lines of `text` as code units, each line of the text broken where it
// would pass `limit` font pixels: at a blank (which goes), or inside a word
// only when the word alone is wider. Without a limit, the text's lines.
export function wrappedLines(font, text, limit = Infinity) {
  const lines = [];
  for (const line of text.split('\n')) {
    let current = null;
    for (const word of line.split(' ').map(codeUnits)) {
      const joined = current === null ? word : [...current, 0x20, ...word];
      if (lineWidth(font, joined) <= limit) { current = joined; continue; }
      if (current !== null) lines.push(current);
      current = word;
      // A word wider than the limit is broken before the cell that passes it.
      while (current.length > 1 && lineWidth(font, current) > limit) {
        let fits = 1;
        while (fits < current.length && lineWidth(font, current.slice(0, fits + 1)) <= limit) ++fits;
        lines.push(current.slice(0, fits));
        current = current.slice(fits);
      }
    }
    lines.push(current ?? []);
  }
  return lines;
}

// Draws `text` on `canvas` as the player shows it: each cell's ink at the
// pen, the pen moving on by the cell's width, a new line 24 pixels lower
// at each line break, and at a blank where a line would pass `limit` font
// pixels (wrappedLines). `scale` screen pixels per font pixel.
export function drawText(canvas, font, text, scale, limit = Infinity) {
  const lines = wrappedLines(font, text, limit);
  const widest = Math.max(1, ...lines.map((line) => lineWidth(font, line)));
  canvas.width = widest * scale;
  canvas.height = lines.length * GLYPH * scale;
  const ctx = canvas.getContext('2d');
  ctx.fillStyle = '#fff';
  ctx.fillRect(0, 0, canvas.width, canvas.height);
  ctx.fillStyle = '#000';
  lines.forEach((line, row) => {
    let pen = 0;
    for (const cp of line) { fillCell(ctx, font, cp, pen * scale, row * GLYPH * scale, scale); pen += width(font, cp); }
  });
}

// Draws one cell large on `canvas`: its pixels, a grid between them, and the
// columns at or past its width tinted, so the advance shows.
export function drawCell(canvas, font, cp, scale) {
  canvas.width = canvas.height = GLYPH * scale + 1;
  const ctx = canvas.getContext('2d');
  ctx.fillStyle = '#fff';
  ctx.fillRect(0, 0, canvas.width, canvas.height);
  const w = width(font, cp);
  ctx.fillStyle = '#e2e7f2';
  if (w < GLYPH) ctx.fillRect(w * scale, 0, (GLYPH - w) * scale, GLYPH * scale);
  ctx.fillStyle = '#000';
  fillCell(ctx, font, cp, 0, 0, scale);
  ctx.strokeStyle = '#ccc';
  ctx.lineWidth = 1;
  ctx.beginPath();
  for (let i = 0; i <= GLYPH; ++i) {
    ctx.moveTo(i * scale + 0.5, 0); ctx.lineTo(i * scale + 0.5, GLYPH * scale);
    ctx.moveTo(0, i * scale + 0.5); ctx.lineTo(GLYPH * scale, i * scale + 0.5);
  }
  ctx.stroke();
}

// Draws a cell at `scale` into a small canvas of its own (the grid's cells).
export function cellCanvas(font, cp, scale) {
  const canvas = document.createElement('canvas');
  canvas.width = canvas.height = GLYPH * scale;
  const ctx = canvas.getContext('2d');
  ctx.fillStyle = '#fff';
  ctx.fillRect(0, 0, canvas.width, canvas.height);
  const w = width(font, cp);
  ctx.fillStyle = '#e2e7f2';
  if (w < GLYPH) ctx.fillRect(w * scale, 0, (GLYPH - w) * scale, GLYPH * scale);
  ctx.fillStyle = '#000';
  fillCell(ctx, font, cp, 0, 0, scale);
  return canvas;
}
