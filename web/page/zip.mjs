// A small zip writer and reader for the edits: the writer stores each file
// as it is (no compression: the pictures are a few hundred bytes), the
// reader takes stored and deflated entries (another tool may have zipped
// the folder again). Names are UTF-8; no folders, no zip64.
import { crc32 } from './crc32.mjs';

const le16 = (v) => [v & 0xff, (v >>> 8) & 0xff];
const le32 = (v) => [v & 0xff, (v >>> 8) & 0xff, (v >>> 16) & 0xff, (v >>> 24) & 0xff];
// 1980-01-01 00:00, so that the same files give the same zip.
const DOS_TIME = 0, DOS_DATE = (0 << 9) | (1 << 5) | 1;

// The zip of `files` ([{name, bytes}]), in their order.
export function writeZip(files) {
  const parts = [], central = [];
  let offset = 0;
  for (const { name, bytes } of files) {
    const nameBytes = new TextEncoder().encode(name);
    const crc = crc32(bytes);
    const common = [...le16(20), ...le16(0x0800), ...le16(0), ...le16(DOS_TIME), ...le16(DOS_DATE),
      ...le32(crc), ...le32(bytes.length), ...le32(bytes.length), ...le16(nameBytes.length), ...le16(0)];
    const local = new Uint8Array([...le32(0x04034b50), ...common, ...nameBytes]);
    parts.push(local, bytes);
    central.push(new Uint8Array([...le32(0x02014b50), ...le16(20), ...common, ...le16(0), ...le16(0), ...le16(0),
      ...le32(0), ...le32(offset), ...nameBytes]));
    offset += local.length + bytes.length;
  }
  const size = central.reduce((n, c) => n + c.length, 0);
  const end = new Uint8Array([...le32(0x06054b50), ...le16(0), ...le16(0), ...le16(files.length), ...le16(files.length),
    ...le32(size), ...le32(offset), ...le16(0)]);
  return new Blob([...parts, ...central, end], { type: 'application/zip' });
}

async function inflateRaw(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// The files of the zip `bytes` as [{name, bytes}] (folders left out), or
// throws an Error whose message says what is wrong.
export async function readZip(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let end = -1;
  for (let i = bytes.length - 22; i >= Math.max(0, bytes.length - 22 - 65535); --i)
    if (view.getUint32(i, true) === 0x06054b50) { end = i; break; }
  if (end < 0) throw new Error('not a zip file');
  const count = view.getUint16(end + 10, true);
  let at = view.getUint32(end + 16, true);
  const files = [];
  for (let k = 0; k < count; ++k) {
    if (at + 46 > bytes.length || view.getUint32(at, true) !== 0x02014b50) throw new Error('a damaged zip file');
    const method = view.getUint16(at + 10, true);
    const packed = view.getUint32(at + 20, true);
    const nameLength = view.getUint16(at + 28, true), extra = view.getUint16(at + 30, true), note = view.getUint16(at + 32, true);
    const local = view.getUint32(at + 42, true);
    const name = new TextDecoder().decode(bytes.subarray(at + 46, at + 46 + nameLength));
    at += 46 + nameLength + extra + note;
    if (name.endsWith('/')) continue;
    const dataAt = local + 30 + view.getUint16(local + 26, true) + view.getUint16(local + 28, true);
    const data = bytes.subarray(dataAt, dataAt + packed);
    if (method === 0) files.push({ name, bytes: data.slice() });
    else if (method === 8) files.push({ name, bytes: await inflateRaw(data) });
    else throw new Error(`${name} is packed in a way this page does not read`);
  }
  return files;
}
