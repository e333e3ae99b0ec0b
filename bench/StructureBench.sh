#!/usr/bin/env bash
# How well kvfont make keeps the structure of each Korean face of Debian's
# font packages, by kvfont check's piece-by-piece measure: for each family
# that covers Korean, normal and bold where it has them, at each size, made
# plain and with --legible, over the syllables the face draws itself, the
# share whose structure was kept, split, merged and lost, and with specks,
# the median ink ratio, and the share of letters and digits kept.
#
# The packages are fetched with apt-get download and unpacked into
# BUILD_DIR/bench-korean-fonts, not installed, and only kvfont's own runs
# see them (through a fontconfig file of their own), so the machine's fonts
# stay as they are for everything else.
#
# Usage: bench/StructureBench.sh BUILD_DIR [SIZES] [FAMILY-PATTERN]
# SIZES defaults to "21 24 27"; FAMILY-PATTERN (an extended regular
# expression, default every family) picks the families measured.
set -euo pipefail

BUILD="$(cd "${1:?usage: $0 BUILD_DIR [SIZES] [FAMILY-PATTERN]}" && pwd)"
SIZES="${2:-21 24 27}"
PATTERN="${3:-.}"
KVFONT="$BUILD/cli/kvfont"
FONTS="$BUILD/bench-korean-fonts"
SCRATCH="$(mktemp -d)"
trap 'rm -rf "$SCRATCH"' EXIT

# The Korean font packages of the archive (as tests/fonts/with-all-korean-fonts.sh).
PACKAGES=(
  fonts-alee fonts-baekmuk fonts-lexi-gulim fonts-lexi-saebom fonts-nanum fonts-nanum-extra fonts-nanum-eco
  fonts-nanum-coding fonts-naver-d2coding fonts-noto-cjk fonts-noto-cjk-extra fonts-unfonts-core
  fonts-unfonts-extra fonts-woowa-bm
)
CONF="$FONTS/fonts.conf"
if [ ! -f "$CONF" ]; then
  rm -rf "$FONTS"
  mkdir -p "$FONTS/debs" "$FONTS/root" "$FONTS/cache"
  (cd "$FONTS/debs" && apt-get download -qq "${PACKAGES[@]}") 2>&1 | { grep -v 'unsandboxed as root' || true; }
  for deb in "$FONTS"/debs/*.deb; do dpkg-deb -x "$deb" "$FONTS/root"; done
  rm -rf "$FONTS/debs"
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
export FONTCONFIG_FILE="$CONF"

# "FAMILY<TAB>normal|bold" for each family of the packages that covers
# Korean, at the weights it has (fontconfig's 80 regular, 200 bold).
fc-scan --format '%{family[0]}\t%{weight}\t%{lang}\n' "$FONTS/root/usr/share/fonts" |
  awk -F'\t' '$3 ~ /(^|\|)ko(\||$)/ && ($2 == 80 || $2 == 200) { print $1 "\t" ($2 == 80 ? "normal" : "bold") }' |
  sort -u | grep -E "^($PATTERN)" >"$SCRATCH/faces.txt" || true
[ -s "$SCRATCH/faces.txt" ] || { echo "StructureBench.sh: no Korean family matches '$PATTERN'" >&2; exit 1; }

# figures FILE CHECK-OPTIONS...: "kept split merged lost specks median letters-kept" of kvfont check's table.
figures() {
  local file="$1"; shift
  local status=0
  "$KVFONT" check "$file" "$@" >"$SCRATCH/check.txt" || status=$?
  [ "$status" -eq 0 ] || [ "$status" -eq 3 ] || { cat "$SCRATCH/check.txt" >&2; exit 1; }
  awk '
    /^  Hangul syllables/   { n = $3; k = $4; s = $7; m = $8; l = $9; p = $10; med = $11 }
    /^  letters and digits/ { ln = $4; lk = $5 }
    END {
      if (n == 0) { printf "%s", "   (draws no syllable)"; exit }
      printf "%5.1f %5.1f %5.1f %4.1f %4.1f  %4.2f %5.1f", 100*k/n, 100*s/n, 100*m/n, 100*l/n, 100*p/n, med,
        (ln > 0 ? 100*lk/ln : 0)
    }' "$SCRATCH/check.txt"
}

HEAD="$(printf '%5s %5s %5s %4s %4s  %4s %5s' kept split merge lost spck ink l+d)"
echo "Structure kept against the outline (kvfont check --face), % of the syllables the face draws:"
printf '%-26s %-6s %4s | %-39s | %-39s\n' "face" "weight" "size" "plain" "--legible"
printf '%-26s %-6s %4s | %-39s | %-39s\n' "" "" "" "$HEAD" "$HEAD"
while IFS=$'\t' read -r face weight; do
  for size in $SIZES; do
    options=(--face "$face" --weight "$weight" --size "$size")
    "$KVFONT" make "${options[@]}" -o "$SCRATCH/plain.FNT" >/dev/null
    "$KVFONT" make "${options[@]}" --legible -o "$SCRATCH/legible.FNT" >/dev/null
    printf '%-26s %-6s %4s | %-39s | %-39s\n' "$face" "$weight" "$size" \
      "$(figures "$SCRATCH/plain.FNT" "${options[@]}")" "$(figures "$SCRATCH/legible.FNT" "${options[@]}")"
  done
done <"$SCRATCH/faces.txt"
