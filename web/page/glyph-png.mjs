// A glyph cell as the PNG picture kvfont show --export writes and kvfont
// make --override reads: 24 x 24, ink black on white, here an 8-bit grey
// image whose data is deflate's stored (uncompressed) blocks, so that the
// page needs no compressor and the same cell always gives the same bytes.
// And back: a picture read through the browser's decoder, laid on white,
// grey below 128 ink, as kvfont reads it.
import { crc32 } from './crc32.mjs';
import { GLYPH, cellPixel } from './cells.mjs';

const SIGNATURE = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];

function be32(value) { return [(value >>> 24) & 0xff, (value >>> 16) & 0xff, (value >>> 8) & 0xff, value & 0xff]; }

function chunk(type, data) {
  const typeBytes = new Uint8Array([...type].map((c) => c.charCodeAt(0)));
  return [...be32(data.length), ...typeBytes, ...data, ...be32(crc32(typeBytes, data))];
}

function adler32(bytes) {
  let a = 1, b = 0;
  for (const v of bytes) { a = (a + v) % 65521; b = (b + a) % 65521; }
  return ((b << 16) | a) >>> 0;
}

// The PNG bytes of `cell` (72 bytes in the font file's layout).
export function glyphPng(cell) {
  const raw = new Uint8Array(GLYPH * (GLYPH + 1));  // each row: filter 0, then 24 grey bytes
  for (let y = 0; y < GLYPH; ++y)
    for (let x = 0; x < GLYPH; ++x) raw[y * (GLYPH + 1) + 1 + x] = cellPixel(cell, x, y) ? 0 : 255;
  // zlib: header, one final stored block (600 bytes fit in one), Adler-32.
  const n = raw.length;
  const zlib = [0x78, 0x01, 0x01, n & 0xff, n >> 8, ~n & 0xff, (~n >> 8) & 0xff, ...raw, ...be32(adler32(raw))];
  const header = [...be32(GLYPH), ...be32(GLYPH), 8, 0, 0, 0, 0];  // 8-bit grey, no interlace
  return new Uint8Array([...SIGNATURE, ...chunk('IHDR', header), ...chunk('IDAT', zlib), ...chunk('IEND', [])]);
}

// The cell of a 24 x 24 picture (PNG bytes), or null when it is none.
export async function cellOfPng(bytes) {
  let bitmap;
  try { bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' })); } catch (e) { return null; }
  if (bitmap.width !== GLYPH || bitmap.height !== GLYPH) return null;
  const canvas = new OffscreenCanvas(GLYPH, GLYPH);
  const ctx = canvas.getContext('2d');
  ctx.fillStyle = '#fff';
  ctx.fillRect(0, 0, GLYPH, GLYPH);
  ctx.drawImage(bitmap, 0, 0);
  const { data } = ctx.getImageData(0, 0, GLYPH, GLYPH);
  const cell = new Uint8Array(72);
  for (let y = 0; y < GLYPH; ++y)
    for (let x = 0; x < GLYPH; ++x) {
      const i = (y * GLYPH + x) * 4;
      const grey = 0.299 * data[i] + 0.587 * data[i + 1] + 0.114 * data[i + 2];
      if (grey < 128) cell[Math.floor(y / 8) * GLYPH + x] |= 1 << (y % 8);
    }
  return cell;
}
