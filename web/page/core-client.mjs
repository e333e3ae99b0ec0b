// The page's side of a core worker (core-worker.mjs): requests as promises,
// the files the worker holds, and an end that fails whatever is waiting.

export class CoreWorker {
  constructor() {
    this.worker = new Worker(new URL('./core-worker.mjs', import.meta.url), { type: 'module' });
    this.pending = new Map();
    this.nextId = 1;
    this.held = new Map(); // path -> token of the bytes written there
    this.worker.onmessage = (event) => {
      const { id, result, error } = event.data;
      const waiting = this.pending.get(id);
      if (!waiting) return;
      this.pending.delete(id);
      if (error !== undefined) waiting.reject(new Error(error));
      else waiting.resolve(result);
    };
    this.worker.onerror = (event) => {
      event.preventDefault();
      this.failAll(new Error(event.message || 'the worker stopped'));
    };
  }

  // Sends request `op` with `payload`; `transfer` lists buffers handed over.
  call(op, payload = {}, transfer = []) {
    if (!this.worker) return Promise.reject(new Error('cancelled'));
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject });
      this.worker.postMessage({ id, op, ...payload }, transfer);
    });
  }

  // Makes the worker hold exactly `files` ([{path, bytes, token}]) in the
  // folders `folders`: a folder that holds a file no longer listed is
  // emptied first; then every file not held yet is written.
  async holdFiles(files, folders) {
    const wanted = new Map(files.map((f) => [f.path, f]));
    for (const dir of folders) {
      const stale = [...this.held.keys()].some((p) => p.startsWith(dir + '/') && !wanted.has(p));
      if (!stale) continue;
      await this.call('clear', { dir });
      for (const p of [...this.held.keys()]) if (p.startsWith(dir + '/')) this.held.delete(p);
    }
    const missing = files.filter((f) => this.held.get(f.path) !== f.token);
    if (missing.length === 0) return;
    await this.call('write', { files: missing.map(({ path, bytes }) => ({ path, bytes })) });
    for (const f of missing) this.held.set(f.path, f.token);
  }

  failAll(error) {
    for (const waiting of this.pending.values()) waiting.reject(error);
    this.pending.clear();
  }

  // Ends the worker at once; every request still waiting fails.
  terminate() {
    if (!this.worker) return;
    this.worker.terminate();
    this.worker = null;
    this.failAll(new Error('cancelled'));
  }
}
