#!/usr/bin/env bash
# The start of the dialog program as the user waits for it: the whole
# process from exec until the dialog is shown, painted and its event loop
# idle (build/bench/typoran_start_bench: the program's own application
# object and entry point, ended there by bench/QuitWhenPainted.cpp), against
# a bare Qt program that shows an empty window of the same size
# (build/bench/typoran_bare_window), with the machine's own fonts and with
# those of a well-stocked desktop (bench/DesktopFonts.sh, about 2,000 font
# files). On the Qt platform QT_QPA_PLATFORM names; ./build.sh bench runs it
# offscreen and under xvfb-run.
#
# Usage: bench/StartBench.sh BUILD_DIR [ROUNDS]
# Every round runs each command once, in turn (hyperfine, one run each);
# the figures are the medians over the rounds (11 unless told), after one
# round to warm the caches.
set -euo pipefail

BUILD="$(cd "${1:?usage: $0 BUILD_DIR [ROUNDS]}" && pwd)"
ROUNDS="${2:-11}"
START="$BUILD/bench/typoran_start_bench"
BARE="$BUILD/bench/typoran_bare_window"
DESKTOP="$("$(dirname "${BASH_SOURCE[0]}")/DesktopFonts.sh" "$BUILD/bench/desktop-fonts")"
PLATFORM="${QT_QPA_PLATFORM:-xcb}"

SCRATCH="$(mktemp -d)"
trap 'rm -rf "$SCRATCH"' EXIT
# The dialog program writes nothing at its start; it runs in the scratch
# directory all the same.
cd "$SCRATCH"

# The dialog's size, for the empty window.
size="$(env -u FONTCONFIG_FILE "$START" 2>&1 >/dev/null | sed -n 's/^painted window \([0-9]*\)x\([0-9]*\)$/\1 \2/p')"
[ -n "$size" ] || { echo "the dialog program did not show its dialog" >&2; exit 1; }

# name|command. env sets the fonts for both programs alike.
COMMANDS=(
  "dialog|env -u FONTCONFIG_FILE $START"
  "bare|env -u FONTCONFIG_FILE $BARE $size"
  "dialog-desktop|env FONTCONFIG_FILE=$DESKTOP $START"
  "bare-desktop|env FONTCONFIG_FILE=$DESKTOP $BARE $size"
)

RESULTS="$SCRATCH/results.csv"
: >"$RESULTS"
for round in $(seq 0 "$ROUNDS"); do
  arguments=()
  for entry in "${COMMANDS[@]}"; do arguments+=(-n "${entry%%|*}" "${entry#*|}"); done
  hyperfine -N --runs 1 --style none --export-csv "$SCRATCH/round.csv" "${arguments[@]}" >/dev/null 2>&1
  # Round 0 only warms the caches.
  [ "$round" -eq 0 ] || tail -n +2 "$SCRATCH/round.csv" >>"$RESULTS"
done

# median NAME: the median wall time over the rounds, in seconds.
median() {
  awk -F, -v name="$1" '$1 == name { print $2 }' "$RESULTS" | sort -g |
    awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

# report LABEL NAME: one line of figures, for NAME against the empty window.
report() {
  awk -v label="$1" -v dialog="$(median "$2")" -v bare="$(median "bare${2#dialog}")" -v size="${size/ /x}" \
    'BEGIN { printf "  %s: Typoran %.3f s, an empty %s window %.3f s: %.2fx\n", label, dialog, size, bare, dialog / bare }'
}
desktopFonts="$(FONTCONFIG_FILE="$DESKTOP" fc-list | wc -l)"
echo "start to an idle, painted dialog ($PLATFORM), medians of $ROUNDS alternating rounds (load average $(cut -d' ' -f1-3 /proc/loadavg)):"
report "this machine's $(env -u FONTCONFIG_FILE fc-list | wc -l) fonts" dialog
report "a desktop's $desktopFonts fonts" dialog-desktop
awk -v platform="$PLATFORM" -v fonts="$desktopFonts" -v dialog="$(median dialog-desktop)" -v bare="$(median bare-desktop)" \
  'BEGIN { printf "start of Typoran (%s), %d fonts: %.3f s (goal: at most 0.4 s), %.2fx an empty window\n", platform, fonts, dialog, dialog / bare }'
