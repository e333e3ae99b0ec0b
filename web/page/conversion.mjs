// The conversion in Web Workers: one worker counts the characters of the
// make command, every worker draws chunks of them on its own instance of
// the core (each holds the same fonts), and one worker writes the file from
// all the drawn records, in order. Cancelling ends the workers.
import { CoreWorker } from './core-client.mjs';

// Each draw request reads the arguments and opens the face again (some
// 10 ms), so a worker draws one chunk; a worker's share of more than this
// many characters is drawn in three, so that the progress bar moves and a
// slow chunk does not hold the others up. (With 15 workers on the default
// 11,234 characters, one chunk each took 0.22 s where three took 0.47 s.)
const SPLIT_ABOVE = 2000;

export class ConversionPool {
  // `size` workers, started now so that their modules load before the first make.
  constructor(size) {
    this.size = Math.max(1, size);
    this.workers = Array.from({ length: this.size }, () => new CoreWorker());
  }

  // Resolves when every worker's module has loaded.
  warm() {
    return Promise.all(this.workers.map((w) => w.call('clear', { dir: '/out' })));
  }

  // The review of the file the last make wrote, `name` in /out of the
  // first worker: {review} or {err}.
  review(args, name) {
    return this.workers[0].call('review', { args, path: `/out/${name}` });
  }

  // Ends the workers past the first `size`: each holds every font, so a
  // large set of installed fonts leaves room for fewer.
  shrinkTo(size) {
    for (const w of this.workers.splice(Math.max(1, size))) w.terminate();
  }

  // Ends every worker at once (the cancel button); the pool cannot be used after.
  terminate() {
    for (const w of this.workers) w.terminate();
    this.workers = [];
  }

  // Runs make for `request` (the page's choices, request.mjs) over `files`
  // ([{path, bytes, token}] in `folders`). onProgress(done, total) follows
  // the drawing. Gives {status, err, value (the report), files} as kvfont's
  // make gives them, and the arguments `args` it ran, or {status: 2, err}
  // for a bad request or arguments.
  async make(request, files, folders, onProgress = () => {}) {
    const first = this.workers[0];
    const { args, err: refused } = await first.call('arguments', { command: 'make', request });
    if (!args) return { status: 2, err: refused };
    await Promise.all(this.workers.map((w) => w.holdFiles(files, folders)));
    const { count, err } = await first.call('count', { args });
    if (count < 0) return { status: 2, err };
    const share = Math.ceil(count / this.workers.length);
    const chunkSize = Math.max(1, share > SPLIT_ABOVE ? Math.ceil(share / 3) : share);
    const chunks = [];
    for (let start = 0; start < count; start += chunkSize) chunks.push({ start, count: Math.min(chunkSize, count - start) });
    const drawn = new Array(chunks.length);
    let next = 0, done = 0;
    onProgress(0, count);
    const drawWith = async (worker) => {
      while (next < chunks.length) {
        const index = next++;
        const chunk = chunks[index];
        const r = await worker.call('draw', { args, first: chunk.start, count: chunk.count });
        if (!r.records) throw new Error(r.err);
        drawn[index] = r.records;
        done += chunk.count;
        onProgress(done, count);
      }
    };
    await Promise.all(this.workers.map(drawWith));
    const records = new Uint8Array(drawn.reduce((n, r) => n + r.length, 0));
    let offset = 0;
    for (const r of drawn) { records.set(r, offset); offset += r.length; }
    return { ...(await first.call('makeFromDrawn', { args, records }, [records.buffer])), args };
  }
}
