// What the page takes from the user before the core sees it: a font file's
// bytes unpacked from gzip, and checks that give a clear message for a file
// that cannot be a font, an empty one, one too large, or a base file of the
// wrong size.
import { FONT_FILE_BYTES } from './cells.mjs';

// The largest file the page takes: every worker holds its own copy, so a
// large collection costs its size once per core.
export const MAX_FONT_BYTES = 40 * 1024 * 1024;

function startsWith(bytes, ...values) {
  return values.every((v, i) => bytes[i] === v);
}
const ascii = (text) => [...text].map((c) => c.charCodeAt(0));

export const isGzip = (bytes) => startsWith(bytes, 0x1f, 0x8b);
export const isPng = (bytes) => startsWith(bytes, 0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a);

// The kinds of font file FreeType reads here, by their first bytes.
const FONT_SIGNATURES = [
  [0x00, 0x01, 0x00, 0x00], ascii('OTTO'), ascii('true'), ascii('typ1'), ascii('ttcf'), ascii('wOFF'),
  ascii('STARTFONT'), [0x01, ...ascii('fcp')],
];
export const looksLikeFont = (bytes) => FONT_SIGNATURES.some((s) => startsWith(bytes, ...s));

// Unpacks gzip data (the browser's own decompressor), stopping past `limit` bytes.
async function gunzip(bytes, limit) {
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
  const reader = stream.getReader();
  const parts = [];
  let size = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    size += value.length;
    if (size > limit) { await reader.cancel(); return { tooLarge: true }; }
    parts.push(value);
  }
  const out = new Uint8Array(size);
  let offset = 0;
  for (const p of parts) { out.set(p, offset); offset += p.length; }
  return { bytes: out };
}

// A font file given by the user: {bytes, name} (name without .gz), or
// {error(texts)} with the message for a person.
export async function readFontFile(file) {
  const name = file.name;
  if (file.size === 0) return { error: (t) => t.errEmpty(name) };
  if (file.size > MAX_FONT_BYTES) return { error: (t) => t.errTooLarge(name, (file.size / 1048576).toFixed(1)) };
  let bytes = new Uint8Array(await file.arrayBuffer());
  let plainName = name;
  if (isGzip(bytes)) {
    let unpacked;
    try { unpacked = await gunzip(bytes, MAX_FONT_BYTES); } catch (e) { return { error: (t) => t.errNotFont(name) }; }
    if (unpacked.tooLarge) return { error: (t) => t.errTooLarge(name, '> 40') };
    bytes = unpacked.bytes;
    plainName = name.replace(/\.gz$/i, '') || 'font';
    if (bytes.length === 0) return { error: (t) => t.errEmpty(name) };
  }
  if (isPng(bytes)) return { error: (t) => t.errPng(name) };
  if (!looksLikeFont(bytes)) return { error: (t) => t.errNotFont(name) };
  return { bytes, name: plainName };
}

// A starting font file: {bytes} or {error(texts)}.
export async function readBaseFile(file) {
  if (file.size !== FONT_FILE_BYTES) return { error: (t) => t.errBaseSize(file.name, file.size) };
  return { bytes: new Uint8Array(await file.arrayBuffer()) };
}

// A glyph override: {bytes, name} or {error(texts)}; named U+XXXX.png as kvfont takes them.
export async function readOverrideFile(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  if (!/^U\+[0-9A-Fa-f]{4}\.png$/.test(file.name) || !isPng(bytes)) return { error: (t) => t.errOverrideName(file.name) };
  return { bytes, name: file.name };
}

// A file name safe in the module's file system: no folder part, no NUL.
export function safeName(name) {
  return name.replace(/[\/\0]/g, '_').replace(/^\.+/, '_') || 'font';
}
