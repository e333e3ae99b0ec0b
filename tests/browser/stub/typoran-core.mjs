// A stand-in for the WebAssembly module, for developing the page before the
// module is built: the same JS API, answered by the native kvfont through
// stub_server.py (synchronous requests, which workers may make). Never shipped.

// A small in-memory file system with the calls the page uses.
class MemoryFs {
  constructor() { this.files = new Map(); this.dirs = new Set(['/']); }
  mkdir(path) { if (this.dirs.has(path)) throw new Error('EEXIST'); this.dirs.add(path); }
  writeFile(path, bytes) { this.files.set(path, new Uint8Array(bytes)); }
  readFile(path) { const b = this.files.get(path); if (!b) throw new Error('ENOENT'); return b; }
  unlink(path) { if (!this.files.delete(path)) throw new Error('ENOENT'); }
  readdir(dir) {
    const names = ['.', '..'];
    for (const path of this.files.keys()) if (path.startsWith(dir + '/') && !path.slice(dir.length + 1).includes('/')) names.push(path.slice(dir.length + 1));
    return names;
  }
}

// Sends the whole file system and a request; the server answers with JSON.
function ask(fs, request) {
  const header = new TextEncoder().encode(JSON.stringify({ ...request, files: [...fs.files].map(([p, b]) => [p, b.length]) }));
  const parts = [new Uint32Array([header.length]), header, ...fs.files.values()];
  const xhr = new XMLHttpRequest();
  xhr.open('POST', '/__kvfont', false);
  xhr.send(new Blob(parts));
  const answer = JSON.parse(xhr.responseText);
  for (const [path, base64] of Object.entries(answer.files || {}))
    fs.writeFile(path, Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)));
  return answer;
}

export default async function TyporanCore() {
  const FS = new MemoryFs();
  return {
    FS,
    runKvfont: (args) => ask(FS, { op: 'run', args }),
    characterCount: (args) => ask(FS, { op: 'count', args }),
    // Records of the stand-in are empty; makeFromDrawn makes the file natively.
    drawCharacters: (args, first, count) => ({ records: new Uint8Array(count) }),
    makeFromDrawn: (args) => ask(FS, { op: 'run', args: ['make', ...args] }),
    facesOfFile: (path) => ask(FS, { op: 'faces', path }),
  };
}
