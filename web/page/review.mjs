// The review after a make: the glyphs the measure flags (split, merged,
// lost, specks: web core's review of the file) and those the report names
// (blank, wider than the cell, from another face), worst first, filtered by
// a range and a kind, as buttons; "next" and "previous" walk them.

export const KINDS = ['blank', 'split', 'merged', 'lost', 'specks', 'wider', 'fallback'];
const cpOf = (name) => parseInt(name.slice(2), 16);

// The flagged glyphs of `review` (the core's, or null) and `report` (make's
// value): [{cp, kinds: [...], verdict}] worst first: the blank ones, then
// those whose structure is lost in the core's order (most faults first),
// then those wider than the cell and those another face drew.
export function flaggedGlyphs(review, report) {
  const byCp = new Map();
  const add = (cp, kind, verdict) => {
    if (!byCp.has(cp)) byCp.set(cp, { cp, kinds: [], verdict: null, rank: byCp.size });
    const entry = byCp.get(cp);
    if (!entry.kinds.includes(kind)) entry.kinds.push(kind);
    if (verdict) entry.verdict = verdict;
  };
  const r = report || {};
  for (const name of [...(r.withoutInk || []), ...(r.missing?.drawnEmpty || [])]) add(cpOf(name), 'blank');
  for (const glyph of review?.flagged || [])
    for (const kind of ['split', 'merged', 'lost', 'specks']) if (glyph[kind]) add(cpOf(glyph.codePoint), kind, glyph);
  for (const name of r.widthBeyondCell || []) add(cpOf(name), 'wider');
  const fromOthers = [...(r.lacking || []).filter((g) => g.drawnBy != null), ...(r.missing?.drawnByFallback || [])];
  for (const group of fromOthers) for (const name of group.codePoints || []) add(cpOf(name), 'fallback');
  return [...byCp.values()].sort((a, b) => a.rank - b.rank);
}

// The entries of `flagged` within `range` ({first, last} or null: all) and of `kind` ('' for any).
export function filtered(flagged, range, kind) {
  return flagged.filter((g) => (!range || (g.cp >= range.first && g.cp <= range.last)) && (!kind || g.kinds.includes(kind)));
}
