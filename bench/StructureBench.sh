#!/usr/bin/env bash
# Whether kvfont make keeps the structure of each Korean face of Debian's
# font packages, by kvfont check's piece-by-piece measure, against the
# goals of its class: for each family that covers Korean, normal and bold
# where it has them, at each size, the default make (the legible
# rendering) and the plain one (--plain) judged against the same outlines
# by build/bench/typoran_structure_goals (bench/StructureGoals.cpp), over
# the syllables the face draws itself; a row passes when every goal of its
# class holds. Then the hand-drawn 24-pixel Baekmuk bitmaps (xfonts-baekmuk)
# and the makes of their own outlines (fonts-baekmuk), by kvfont check.
#
# The packages are fetched with apt-get download and unpacked into
# BUILD_DIR/bench-korean-fonts, not installed, and only this script's own
# runs see them (through a fontconfig file of their own), so the machine's
# fonts stay as they are for everything else. The bitmaps are unpacked
# apart, outside that fontconfig file, so that they never stand in for an
# outline face of the same name.
#
# Usage: bench/StructureBench.sh BUILD_DIR [SIZES] [FAMILY-PATTERN]
# SIZES defaults to "21 24 27"; FAMILY-PATTERN (an extended regular
# expression matched against "FAMILY<TAB>normal|bold", default every
# family; "\t" stands for the tab) picks the families measured. BENCH_JOBS (default 8) rows are
# measured at once, each on one core.
set -euo pipefail

BUILD="$(cd "${1:?usage: $0 BUILD_DIR [SIZES] [FAMILY-PATTERN]}" && pwd)"
SIZES="${2:-21 24 27}"
PATTERN="${3:-.}"
PATTERN="${PATTERN//\\t/$'\t'}" # "\t" in the pattern stands for the tab before the weight
JOBS="${BENCH_JOBS:-8}"
KVFONT="$BUILD/cli/kvfont"
GOALS="$BUILD/bench/typoran_structure_goals"
FONTS="$BUILD/bench-korean-fonts"
SCRATCH="$(mktemp -d)"
# A row that fails ends the run: the rows still running are ended too.
trap 'kill $(jobs -rp) 2>/dev/null || true; wait; rm -rf "$SCRATCH"' EXIT

# The Korean font packages of the archive (as tests/fonts/with-all-korean-fonts.sh).
PACKAGES=(
  fonts-alee fonts-baekmuk fonts-lexi-gulim fonts-lexi-saebom fonts-nanum fonts-nanum-extra fonts-nanum-eco
  fonts-nanum-coding fonts-naver-d2coding fonts-noto-cjk fonts-noto-cjk-extra fonts-unfonts-core
  fonts-unfonts-extra fonts-woowa-bm
)
# fetch DIR PACKAGE...: the packages unpacked into DIR/root.
fetch() {
  local dir="$1"; shift
  rm -rf "$dir"
  mkdir -p "$dir/debs" "$dir/root"
  (cd "$dir/debs" && apt-get download -qq "$@") 2>&1 | { grep -v 'unsandboxed as root' || true; }
  for deb in "$dir"/debs/*.deb; do dpkg-deb -x "$deb" "$dir/root"; done
  rm -rf "$dir/debs"
}
CONF="$FONTS/fonts.conf"
if [ ! -f "$CONF" ]; then
  fetch "$FONTS" "${PACKAGES[@]}"
  mkdir -p "$FONTS/cache"
  # The cache directory comes first, so the new cache is written there.
  cat >"$CONF.new" <<CONFIG
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <cachedir>$FONTS/cache</cachedir>
  <include>/etc/fonts/fonts.conf</include>
  <dir>$FONTS/root/usr/share/fonts</dir>
</fontconfig>
CONFIG
  FONTCONFIG_FILE="$CONF.new" fc-cache "$FONTS/root/usr/share/fonts"
  mv "$CONF.new" "$CONF"
fi
BITMAPS="$FONTS/bitmaps/root/usr/share/fonts/X11/75dpi"
[ -f "$BITMAPS/dotum24.pcf.gz" ] || fetch "$FONTS/bitmaps" xfonts-baekmuk
export FONTCONFIG_FILE="$CONF"

# "FAMILY<TAB>normal|bold" for each family of the packages that covers
# Korean, at the weights it has (fontconfig's 80 regular, 200 bold).
fc-scan --format '%{family[0]}\t%{weight}\t%{lang}\n' "$FONTS/root/usr/share/fonts" |
  awk -F'\t' '$3 ~ /(^|\|)ko(\||$)/ && ($2 == 80 || $2 == 200) { print $1 "\t" ($2 == 80 ? "normal" : "bold") }' |
  sort -u | grep -E "^($PATTERN)" >"$SCRATCH/faces.txt" || true
[ -s "$SCRATCH/faces.txt" ] || { echo "StructureBench.sh: no Korean family matches '$PATTERN'" >&2; exit 1; }

# The class of a family, from its name: text faces with serifs (Myeongjo,
# Batang, Serif, the newspaper's Shinmun, the old prints' Yetgul and the Un
# jamo faces drawn from them: Novel, Sora), hand-drawn ones (Brush, Pen,
# Pilgi "handwriting", Gungseo "palace script", and the BM faces drawn with
# a brush or a worn sign painter's hand: Kirang, Yeonsung, Euljiro 10 years
# later, oraeorae), fixed-width ones (Coding, Mono, the typewriter's Taza);
# every other family is a sans-serif (Gothic, Dotum, Gulim and the display
# faces drawn like them).
class_of() {
  case "$1" in
    NanumMyeongjo* | *Batang | "Noto Serif CJK"* | UnShinmun | UnYetgul | UnJamoNovel | UnJamoSora) echo serif ;;
    "Nanum Brush Script" | "Nanum Pen Script" | NanumBarunpen | UnPen* | UnPilgi* | UnGungseo) echo brush ;;
    "BM KIRANGHAERANG" | "BM YEONSUNG" | "BM Euljiro 10 years later" | "BM Euljiro oraeorae") echo brush ;;
    *Coding* | *Mono* | UnTaza) echo mono ;;
    *) echo sans ;;
  esac
}

# make_quietly MAKE-OPTIONS...: kvfont make, its messages shown only when it fails.
make_quietly() {
  local messages
  messages="$("$KVFONT" make "$@" 2>&1)" || { echo "$messages" >&2; return 1; }
}

# measure_row INDEX FACE WEIGHT SIZE: the row's line into rows/INDEX.
measure_row() {
  local index="$1" face="$2" weight="$3" size="$4"
  local dir="$SCRATCH/row-$index"
  mkdir -p "$dir"
  local options=(--face "$face" --weight "$weight" --size "$size")
  make_quietly "${options[@]}" --jobs 1 -o "$dir/default.FNT"
  make_quietly "${options[@]}" --plain --jobs 1 -o "$dir/plain.FNT"
  "$GOALS" "$dir/default.FNT" "$dir/plain.FNT" "${options[@]}" --jobs 1 >"$dir/figures.txt"
  awk -v face="$face" -v weight="$weight" -v size="$size" -v class="$(class_of "$face")" '
    $1 == 1 { n = $2; k = $3; s = $4; m = $5; l = $6; sp = $7; ink = $8; ln = $9; lk = $10; out = $11; lace = $12 }
    $1 == 2 { pn = $2; pk = $3; ps = $4 }
    $1 == "worse" { worse = $2 }
    END {
      printf "%-26s %-5s %-6s %4s |", face, class, weight, size
      if (n == 0) { print " (draws no syllable)"; exit }
      printf " %5.1f %5.1f %5.1f %4.1f %5d %4.2f %5.1f | %5.1f %5.1f | %5d %4d %4d |",
        100*k/n, 100*s/n, 100*m/n, 100*l/n, sp, ink, (ln > 0 ? 100*lk/ln : 0), 100*pk/pn, 100*ps/pn, worse, out, lace
      fails = ""
      if (class == "sans" || class == "mono") {
        if (100*k < 98*n) fails = fails " kept"
        if (100*s > 1*n) fails = fails " split"
        if (lk < ln) fails = fails " l+d"
      } else {
        if (100*k < 90*n) fails = fails " kept"
        if (100*s > 3*n) fails = fails " split"
      }
      if (sp > 0) fails = fails " specks"
      if (worse > 0) fails = fails " worse"
      if (size >= 25 && out > 0) fails = fails " edge"
      if (ink < 0.85 || ink > 1.15) fails = fails " ink"
      if (face ~ / Eco$/ && lace > 0) fails = fails " lace"
      print (fails == "" ? " PASS" : " FAIL" fails)
    }' "$dir/figures.txt" >"$SCRATCH/rows/$index"
  rm -rf "$dir"
}

mkdir -p "$SCRATCH/rows"
index=0
while IFS=$'\t' read -r face weight; do
  for size in $SIZES; do
    index=$((index + 1))
    # At most JOBS rows at once; a failed row stops the run.
    while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n; done
    measure_row "$(printf '%05d' "$index")" "$face" "$weight" "$size" &
  done
done <"$SCRATCH/faces.txt"
while [ "$(jobs -rp | wc -l)" -gt 0 ]; do wait -n; done

echo "Goals of structure against the outline: the default make (legible) beside the plain one (--plain),"
echo "% of the syllables the face draws; specks, worse, edge and lace count glyphs of syllables, letters and digits:"
printf '%-26s %-5s %-6s %4s | %-41s | %-11s | %-15s | %s\n' "face" "class" "weight" "size" "default" "plain" "" "goals"
printf '%-26s %-5s %-6s %4s | %5s %5s %5s %4s %5s %4s %5s | %5s %5s | %5s %4s %4s |\n' "" "" "" "" \
  kept split merge lost spcks ink l+d kept split worse edge lace
cat "$SCRATCH"/rows/*
awk '{ rows++ } / PASS$/ { pass++ } / FAIL/ { fail++ }
  END { printf "%d rows: %d PASS, %d FAIL\n", rows, pass, fail }' "$SCRATCH"/rows/*

echo
echo "The hand-drawn Baekmuk bitmaps (xfonts-baekmuk, 24 pixels) beside the makes of their own outlines"
echo "(fonts-baekmuk), all judged against those outlines over the syllables the bitmaps draw, %:"
printf '%-7s %6s | %-11s | %-11s | %-11s\n' "design" "judged" "hand-drawn" "default" "plain"
printf '%-7s %6s | %5s %5s | %5s %5s | %5s %5s\n' "" "" kept split kept split kept split
for design in dotum batang; do
  outline="$FONTS/root/usr/share/fonts/truetype/baekmuk/$design.ttf"
  bitmaps="$BITMAPS/${design}24.pcf.gz"
  options=(--weight normal --size 24)
  make_quietly --font-file "$bitmaps" "${options[@]}" -o "$SCRATCH/hand.FNT"
  make_quietly --font-file "$outline" "${options[@]}" -o "$SCRATCH/default.FNT"
  make_quietly --font-file "$outline" "${options[@]}" --plain -o "$SCRATCH/plain.FNT"
  "$GOALS" "$SCRATCH/hand.FNT" "$SCRATCH/default.FNT" "$SCRATCH/plain.FNT" --against "$outline" \
    --drawn-by "$bitmaps" "${options[@]}" >"$SCRATCH/figures.txt"
  awk -v design="$design" '
    $1 ~ /^[0-9]+$/ { n = $2; kept[$1] = 100*$3/n; parted[$1] = 100*$4/n }
    END { printf "%-7s %6d | %5.1f %5.1f | %5.1f %5.1f | %5.1f %5.1f\n", design, n, kept[1], parted[1], kept[2], parted[2],
            kept[3], parted[3] }' "$SCRATCH/figures.txt"
done
