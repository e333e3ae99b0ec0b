#!/usr/bin/env bash
# kvfont make --plain as a user runs it, the whole process from exec to
# exit, against the bare FreeType loop (build/bench/typoran_bare_loop) and
# against otf2bdf, a generic outline-to-BDF converter, on the same
# characters (NanumGothic Bold, a 24-pixel cell, the 11,172 syllables and
# the 62 letters and digits); then the peak memory of the default make
# (--legible).
#
# Usage: bench/WholeProcessBench.sh BUILD_DIR [ROUNDS]
# Every round runs each command once, in turn (hyperfine, one run each), so
# that a change of the machine's load falls on all of them alike; the
# figures are the medians over the rounds (7 unless told), after one round
# to warm the caches. Needs hyperfine, otf2bdf and GNU time (./build.sh
# bench installs them).
set -euo pipefail

BUILD="$(cd "${1:?usage: $0 BUILD_DIR [ROUNDS]}" && pwd)"
ROUNDS="${2:-7}"
KVFONT="$BUILD/cli/kvfont"
BARE="$BUILD/bench/typoran_bare_loop"
CORES="$(nproc)"

FONT="$(fc-match -f '%{file}' 'NanumGothic:bold')"
case "$FONT" in
  *NanumGothicBold.ttf) ;;
  *) echo "NanumGothic Bold is not installed (fonts-nanum); fontconfig gives $FONT" >&2; exit 1 ;;
esac

SCRATCH="$(mktemp -d)"
trap 'rm -rf "$SCRATCH"' EXIT

# name|command; kvfont writes into the scratch directory. otf2bdf's exit
# status is not 0 even when it succeeds, so its output is checked instead.
COMMANDS=(
  "bare|$BARE $FONT"
  "kvfont-1|$KVFONT make --plain --face NanumGothic --jobs 1 -C $SCRATCH"
  "kvfont-2|$KVFONT make --plain --face NanumGothic --jobs 2 -C $SCRATCH"
  "kvfont-all|$KVFONT make --plain --face NanumGothic -C $SCRATCH"
  "otf2bdf|otf2bdf -p 21 -r 72 -l '44032_55203 65_90 97_122 48_57' -o $SCRATCH/NanumGothic.bdf $FONT"
)

for entry in "${COMMANDS[@]}"; do
  name="${entry%%|*}"
  if [ "$name" = otf2bdf ]; then
    eval "${entry#*|}" >/dev/null 2>&1 || true
    [ -s "$SCRATCH/NanumGothic.bdf" ] || { echo "otf2bdf wrote nothing" >&2; exit 1; }
  else
    eval "${entry#*|}" >/dev/null || { echo "$name failed" >&2; exit 1; }
  fi
done

RESULTS="$SCRATCH/results.csv"
: >"$RESULTS"
for round in $(seq 0 "$ROUNDS"); do
  arguments=()
  for entry in "${COMMANDS[@]}"; do arguments+=(-n "${entry%%|*}" "${entry#*|}"); done
  hyperfine -N -i --runs 1 --style none --export-csv "$SCRATCH/round.csv" "${arguments[@]}" >/dev/null 2>&1
  # Round 0 only warms the caches.
  [ "$round" -eq 0 ] || tail -n +2 "$SCRATCH/round.csv" >>"$RESULTS"
done

# median NAME COLUMN: the median over the rounds of a column of
# hyperfine's CSV (2: wall time, 5: user time), in seconds.
median() {
  awk -F, -v name="$1" -v column="$2" '$1 == name { print $column }' "$RESULTS" | sort -g |
    awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

echo "whole process, medians of $ROUNDS alternating rounds ($CORES cores, load average $(cut -d' ' -f1-3 /proc/loadavg)):"
for entry in "${COMMANDS[@]}"; do
  name="${entry%%|*}"
  printf '  %-11s wall %6.3f s  user %6.3f s\n' "$name" "$(median "$name" 2)" "$(median "$name" 5)"
done
bare="$(median bare 2)"
one="$(median kvfont-1 2)"
two="$(median kvfont-2 2)"
all="$(median kvfont-all 2)"
peer="$(median otf2bdf 2)"
awk -v bare="$bare" -v one="$one" -v two="$two" -v all="$all" -v peer="$peer" -v cores="$CORES" 'BEGIN {
  printf "kvfont make --plain, 1 worker / bare FreeType loop: %.2fx (goal: at most 1.2x)\n", one / bare
  printf "kvfont make --plain, %d workers: %.2fx faster than otf2bdf (goal: at least 4x)\n", cores, peer / all
  printf "kvfont make --plain, 2 workers: %.2fx faster than otf2bdf (goal: at least 2x)\n", peer / two
}'

# peak FACE: the default kvfont make's peak resident memory in MiB (GNU
# time's maximum resident set), at the default number of workers.
peak() {
  /usr/bin/time -f '%M' -o "$SCRATCH/peak" "$KVFONT" make --face "$1" -C "$SCRATCH" >/dev/null
  awk '{ printf "%.1f", $1 / 1024 }' "$SCRATCH/peak"
}
printf 'kvfont make --face NanumGothic, peak memory: %s MiB (goal: at most 24 MiB)\n' "$(peak NanumGothic)"
printf 'kvfont make --face "Noto Sans CJK KR", peak memory: %s MiB (goal: at most 40 MiB)\n' "$(peak 'Noto Sans CJK KR')"
