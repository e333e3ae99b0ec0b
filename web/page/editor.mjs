// The glyph editor: one cell at 16 screen pixels a pixel (fitted to the
// screen by the page's style), its outline's coverage faint beneath as the
// measure lays it, the cell's grid and its advance. A click or a drag sets
// or clears pixels (the whole drag as its first pixel's opposite), by mouse,
// pen or touch; the arrow keys move a cursor and Space toggles its pixel;
// the glyph shifts by a pixel; undo and redo step back and forth. Each
// change goes to `onChange`, and the cell is judged again by `judge`.
import { GLYPH, cellPixel } from './cells.mjs';

export const EDIT_SCALE = 16;
const REFERENCE_SCALE = 8;

function setPixel(cell, x, y, on) {
  const i = Math.floor(y / 8) * GLYPH + x, bit = 1 << (y % 8);
  cell[i] = on ? cell[i] | bit : cell[i] & ~bit;
}

// `cell` moved `dx` right and `dy` down; what leaves the cell is lost.
export function shiftedCell(cell, dx, dy) {
  const moved = new Uint8Array(cell.length);
  for (let y = 0; y < GLYPH; ++y)
    for (let x = 0; x < GLYPH; ++x) {
      const tx = x + dx, ty = y + dy;
      if (cellPixel(cell, x, y) && tx >= 0 && ty >= 0 && tx < GLYPH && ty < GLYPH) setPixel(moved, tx, ty, true);
    }
  return moved;
}

// The outline's coverage (box {left, top, width, height} at 8 times from
// the cell's corner) drawn on `ctx` at `scale` screen pixels per reference
// pixel: where it is ink (coverage from half) in `ink`, else faint by its
// coverage when `faint`.
function drawCoverage(ctx, outline, scale, ink, faint) {
  const { box, coverage } = outline;
  const image = new ImageData(box.width, box.height);
  for (let i = 0; i < coverage.length; ++i) {
    const c = coverage[i];
    if (c === 0) continue;
    const isInk = c >= 128;
    if (!isInk && !faint) continue;
    const colour = isInk ? ink : [90, 130, 220];
    image.data.set([...colour, faint ? Math.round(c * 0.45) : 255], i * 4);
  }
  const sheet = new OffscreenCanvas(box.width, box.height);
  sheet.getContext('2d').putImageData(image, 0, 0);
  ctx.imageSmoothingEnabled = false;
  ctx.drawImage(sheet, box.left * scale, box.top * scale, box.width * scale, box.height * scale);
}

export class GlyphEditor {
  // els: {canvas, outline, width, verdict, cursor (a live note)}; texts:
  // the page's; onChange(cp, {cell, width}); judge(cp, cell) -> Promise of
  // {glyph, coverage} or null.
  constructor(els, texts, onChange, judge) {
    Object.assign(this, { els, t: texts, onChange, judge });
    this.cp = null;
    this.cursor = { x: 12, y: 12 };
    this.judging = 0;
    const c = els.canvas;
    c.width = c.height = GLYPH * EDIT_SCALE + 1;
    c.addEventListener('pointerdown', (e) => this.pointerDown(e));
    c.addEventListener('pointermove', (e) => this.pointerMove(e));
    c.addEventListener('pointerup', (e) => this.pointerUp(e));
    c.addEventListener('pointercancel', (e) => this.pointerUp(e));
    c.addEventListener('keydown', (e) => this.key(e));
    els.width.addEventListener('change', () => {
      const value = els.width.value.trim() === '' ? null : Math.max(0, Math.min(255, Math.round(Number(els.width.value))));
      if (Number.isNaN(value)) return;
      this.act(() => { this.width = value; });
    });
  }

  // Shows the glyph of `cp`: its cell and width now (an edit or as drawn),
  // a fresh history; `drawn` ({cell, width}) is the glyph as the options
  // draw it, which an edit undone back to is no edit.
  open(cp, cell, width, drawn) {
    this.cp = cp;
    this.drawn = drawn;
    this.cell = cell.slice();
    this.width = width;
    this.undoStack = [];
    this.redoStack = [];
    this.outline = null;
    this.changedHere();
    this.judgeAgain();
  }

  snapshot() { return { cell: this.cell.slice(), width: this.width }; }

  // Runs `change` as one step of the history.
  act(change) {
    if (this.cp == null) return;
    const before = this.snapshot();
    change();
    if (before.width === this.width && before.cell.every((b, i) => b === this.cell[i])) { this.draw(); return; }
    this.undoStack.push(before);
    this.redoStack = [];
    this.committed();
  }

  // Whether the glyph is as the options draw it.
  asDrawn() {
    return this.drawn && this.drawn.width === this.width && this.drawn.cell.every((b, i) => b === this.cell[i]);
  }

  committed() {
    this.onChange(this.cp, this.asDrawn() ? null : this.snapshot());
    this.changedHere();
    this.judgeAgain();
  }

  undo() { this.step(this.undoStack, this.redoStack); }
  redo() { this.step(this.redoStack, this.undoStack); }
  step(from, to) {
    if (this.cp == null || from.length === 0) return;
    to.push(this.snapshot());
    Object.assign(this, from.pop());
    this.committed();
  }

  shift(dx, dy) { this.act(() => { this.cell = shiftedCell(this.cell, dx, dy); }); }

  changedHere() {
    this.els.width.value = this.width == null ? '' : String(this.width);
    this.draw();
    document.dispatchEvent(new CustomEvent('editor-history', { detail: { undo: this.undoStack.length, redo: this.redoStack.length } }));
  }

  // Judges the cell as it is now; an older answer that comes late is dropped.
  async judgeAgain() {
    const asked = ++this.judging, cp = this.cp;
    this.els.verdict.textContent = this.t.judging;
    const r = await this.judge(cp, this.cell.slice());
    if (asked !== this.judging) return;
    if (!r || !r.glyph) { this.els.verdict.textContent = r?.err ?? ''; return; }
    const g = r.glyph;
    this.els.verdict.textContent = this.t.verdict(g);
    this.els.verdict.dataset.kept = String(!!g.kept);
    this.els.verdict.dataset.faults = String(g.faults ?? '');
    // How many verdicts were given, so that a script can wait for the next.
    this.els.verdict.dataset.judged = String(asked);
    this.outline = g.outline ? { box: g.outline, coverage: r.coverage } : null;
    this.draw();
  }

  draw() {
    const ctx = this.els.canvas.getContext('2d');
    const S = EDIT_SCALE, size = GLYPH * S;
    ctx.fillStyle = '#fff';
    ctx.fillRect(0, 0, size + 1, size + 1);
    if (this.cp == null) return;
    if (this.width != null && this.width < GLYPH) {
      ctx.fillStyle = '#eef0f6';
      ctx.fillRect(this.width * S, 0, size - this.width * S, size);
    }
    if (this.outline) drawCoverage(ctx, this.outline, S / REFERENCE_SCALE, [90, 130, 220], true);
    ctx.fillStyle = 'rgba(0, 0, 0, 0.82)';
    for (let y = 0; y < GLYPH; ++y)
      for (let x = 0; x < GLYPH; ++x) if (cellPixel(this.cell, x, y)) ctx.fillRect(x * S + 1, y * S + 1, S - 1, S - 1);
    ctx.strokeStyle = '#c9ccd6';
    ctx.lineWidth = 1;
    ctx.beginPath();
    for (let i = 0; i <= GLYPH; ++i) {
      ctx.moveTo(i * S + 0.5, 0); ctx.lineTo(i * S + 0.5, size);
      ctx.moveTo(0, i * S + 0.5); ctx.lineTo(size, i * S + 0.5);
    }
    ctx.stroke();
    if (this.width != null && this.width <= GLYPH) {
      ctx.strokeStyle = '#c2410c';
      ctx.lineWidth = 2;
      ctx.beginPath(); ctx.moveTo(this.width * S + 0.5, 0); ctx.lineTo(this.width * S + 0.5, size); ctx.stroke();
    }
    if (document.activeElement === this.els.canvas) {
      ctx.strokeStyle = '#f0a500';
      ctx.lineWidth = 3;
      ctx.strokeRect(this.cursor.x * S + 1.5, this.cursor.y * S + 1.5, S - 2, S - 2);
    }
    this.drawOutline();
  }

  // The outline as the measure sees it: its ink at 8 times, the cell's frame over it.
  drawOutline() {
    const canvas = this.els.outline;
    const side = GLYPH * REFERENCE_SCALE;
    const box = this.outline?.box;
    const left = Math.min(0, box?.left ?? 0), top = Math.min(0, box?.top ?? 0);
    const right = Math.max(side, box ? box.left + box.width : 0), bottom = Math.max(side, box ? box.top + box.height : 0);
    canvas.width = right - left;
    canvas.height = bottom - top;
    const ctx = canvas.getContext('2d');
    ctx.fillStyle = '#fff';
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    ctx.save();
    ctx.translate(-left, -top);
    if (this.outline) drawCoverage(ctx, this.outline, 1, [0, 0, 0], false);
    ctx.strokeStyle = '#c2410c';
    ctx.lineWidth = 1;
    ctx.strokeRect(0.5, 0.5, side - 1, side - 1);
    ctx.restore();
  }

  pixelAt(event) {
    const rect = this.els.canvas.getBoundingClientRect();
    const x = Math.floor(((event.clientX - rect.left) / rect.width) * GLYPH);
    const y = Math.floor(((event.clientY - rect.top) / rect.height) * GLYPH);
    return x >= 0 && y >= 0 && x < GLYPH && y < GLYPH ? { x, y } : null;
  }

  pointerDown(event) {
    const at = this.pixelAt(event);
    if (!at || this.cp == null) return;
    event.preventDefault();
    this.els.canvas.setPointerCapture?.(event.pointerId);
    this.stroke = { before: this.snapshot(), on: !cellPixel(this.cell, at.x, at.y) };
    this.cursor = at;
    this.paint(at);
  }

  pointerMove(event) {
    if (!this.stroke) return;
    const at = this.pixelAt(event);
    if (at) this.paint(at);
  }

  paint(at) {
    setPixel(this.cell, at.x, at.y, this.stroke.on);
    this.draw();
  }

  pointerUp() {
    if (!this.stroke) return;
    const { before } = this.stroke;
    this.stroke = null;
    if (before.cell.every((b, i) => b === this.cell[i])) return;
    this.undoStack.push(before);
    this.redoStack = [];
    this.committed();
  }

  key(event) {
    const moves = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
    if (moves[event.key] && !event.ctrlKey && !event.altKey && !event.metaKey) {
      event.preventDefault();
      const [dx, dy] = moves[event.key];
      this.cursor = { x: Math.max(0, Math.min(GLYPH - 1, this.cursor.x + dx)), y: Math.max(0, Math.min(GLYPH - 1, this.cursor.y + dy)) };
      this.announce();
      this.draw();
    } else if (event.key === ' ' || event.key === 'Enter') {
      event.preventDefault();
      const { x, y } = this.cursor;
      this.act(() => setPixel(this.cell, x, y, !cellPixel(this.cell, x, y)));
      this.announce();
    }
  }

  // The cursor's place and pixel, for a screen reader.
  announce() {
    const { x, y } = this.cursor;
    this.els.cursor.textContent = this.t.cursorAt(x, y, !!cellPixel(this.cell, x, y));
  }
}
