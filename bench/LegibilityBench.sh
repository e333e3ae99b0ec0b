#!/usr/bin/env bash
# How legible kvfont make's glyphs are, by kvfont check's measure: each face
# at each weight and size, made with the default rendering and with
# --legible, judged against its own outline (the share of syllables and of
# letters and digits whose structure was kept: each piece and hole of the
# outline meets one of the cell's and each of the cell's one of the
# outline's, glyphs/StructureMatch.h; the median and lowest ink ratio, the
# glyphs with less than half the outline's ink); then against the
# hand-drawn Baekmuk bitmaps (Dotum and Batang, 24 pixels, made from the
# Baekmuk outlines at --weight normal: the share of the bitmaps' ink that
# the cells get wrong and the share of their structure kept); then the time of make --legible on 8 workers and on one,
# against the default make measured in the same run, and whether every
# worker count makes the same file.
#
# Usage: bench/LegibilityBench.sh BUILD_DIR [SIZES]
# SIZES defaults to "21 24 27". Needs fonts-nanum, fonts-noto-cjk,
# fonts-baekmuk and xfonts-baekmuk (build.sh installs them).
set -euo pipefail

BUILD="$(cd "${1:?usage: $0 BUILD_DIR [SIZES]}" && pwd)"
SIZES="${2:-21 24 27}"
KVFONT="$BUILD/cli/kvfont"
SCRATCH="$(mktemp -d)"
trap 'rm -rf "$SCRATCH"' EXIT

FACES=("NanumGothic" "NanumMyeongjo" "NanumBarunGothic" "Noto Sans CJK KR")

# check FILE REFERENCE-OPTIONS...: the figures of kvfont check's table as
# "syllables-kept letters-kept median lowest below-half" (structure kept; below-half over
# both ranges), or, against bitmaps, "syllables-kept wrong".
figures() {
  local file="$1"; shift
  local status=0
  "$KVFONT" check "$file" "$@" >"$SCRATCH/check.txt" || status=$?
  [ "$status" -le 3 ] && [ "$status" -ne 1 ] && [ "$status" -ne 2 ] || { cat "$SCRATCH/check.txt" >&2; exit 1; }
  awk '
    /^  Hangul syllables/   { hn = $3; hk = $4; hm = $11; hl = $12; hb = $13 }
    /^  letters and digits/ { ln = $4; lk = $5; ll = $13; lb = $14 }
    /^  wrong pixels:/      { w = $3 }
    END {
      if (w != "") printf "%5.1f %% %6.1f %%", 100 * hk / hn, w
      else printf "%5.1f %% %5.1f %%  %4.2f  %4.2f  %4d", 100 * hk / hn, 100 * lk / ln, hm, (hl < ll ? hl : ll), hb + lb
    }' "$SCRATCH/check.txt"
}

echo "Structure kept (piece by piece) and weight against the outline (kvfont check --face):"
printf '%-17s %-6s %4s | %-38s | %-38s\n' "face" "weight" "size" "default: syll. letters median lowest <0.5" \
  "--legible: syll. letters median lowest <0.5"
for face in "${FACES[@]}"; do
  for weight in normal bold; do
    for size in $SIZES; do
      for rendering in default legible; do
        options=(--face "$face" --weight "$weight" --size "$size")
        [ "$rendering" = legible ] && options+=(--legible)
        "$KVFONT" make "${options[@]}" -o "$SCRATCH/$rendering.FNT" >/dev/null
      done
      printf '%-17s %-6s %4s | %-38s | %-38s\n' "$face" "$weight" "$size" \
        "$(figures "$SCRATCH/default.FNT" --face "$face" --weight "$weight" --size "$size")" \
        "$(figures "$SCRATCH/legible.FNT" --face "$face" --weight "$weight" --size "$size")"
    done
  done
done

echo
echo "Against the hand-drawn Baekmuk bitmaps (24 pixels, KS X 1001 syllables; --font-file ... --weight normal):"
printf '%-8s | %-26s | %-26s\n' "face" "default: kept  wrong" "--legible: kept  wrong"
for design in dotum batang; do
  outline="/usr/share/fonts/truetype/baekmuk/$design.ttf"
  bitmaps="/usr/share/fonts/X11/75dpi/${design}24.pcf.gz"
  for rendering in default legible; do
    options=(--font-file "$outline" --weight normal --size 24)
    [ "$rendering" = legible ] && options+=(--legible)
    "$KVFONT" make "${options[@]}" -o "$SCRATCH/$rendering.FNT" >/dev/null
  done
  printf '%-8s | %-26s | %-26s\n' "$design" \
    "$(figures "$SCRATCH/default.FNT" --against "$bitmaps" --weight normal --size 24)" \
    "$(figures "$SCRATCH/legible.FNT" --against "$bitmaps" --weight normal --size 24)"
done

echo
# seconds COMMAND...: the wall time of the best of three runs.
seconds() {
  local best=""
  for _ in 1 2 3; do
    local start end
    start="$(date +%s.%N)"
    "$@" >/dev/null
    end="$(date +%s.%N)"
    best="$(echo "$start $end $best" | awk '{ t = $2 - $1; if ($3 == "" || t < $3) print t; else print $3 }')"
  done
  echo "$best"
}
echo "Time of the whole make of 11,234 characters (NanumGothic Bold, best of three runs):"
for jobs in 8 1; do
  plain="$(seconds "$KVFONT" make --face NanumGothic --jobs "$jobs" -o "$SCRATCH/plain.FNT")"
  legible="$(seconds "$KVFONT" make --face NanumGothic --legible --jobs "$jobs" -o "$SCRATCH/legible-$jobs.FNT")"
  awk -v j="$jobs" -v p="$plain" -v l="$legible" \
    'BEGIN { printf "  --jobs %d: default %.2f s, --legible %.2f s (%.1f x the default)\n", j, p, l, l / p }'
done
for jobs in 2 3 4; do
  "$KVFONT" make --face NanumGothic --legible --jobs "$jobs" -o "$SCRATCH/legible-$jobs.FNT" >/dev/null
done
if cmp -s "$SCRATCH/legible-1.FNT" "$SCRATCH/legible-2.FNT" && cmp -s "$SCRATCH/legible-1.FNT" "$SCRATCH/legible-3.FNT" &&
  cmp -s "$SCRATCH/legible-1.FNT" "$SCRATCH/legible-4.FNT" && cmp -s "$SCRATCH/legible-1.FNT" "$SCRATCH/legible-8.FNT"; then
  echo "  the same file at --jobs 1, 2, 3, 4 and 8"
else
  echo "  the file differs between worker counts" >&2
  exit 1
fi
