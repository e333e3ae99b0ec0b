#!/usr/bin/env bash
# Runs `kvfont make` for each configuration of a table and compares the
# font file and its JSON report with the hashes the table gives, so that a
# build matching fonts with fontconfig and one without write the same bytes.
#
#   font_file_hashes.sh KVFONT TABLE          check every line of TABLE
#   font_file_hashes.sh KVFONT TABLE --write  print the table with this kvfont's hashes
#
# A line of TABLE: NAME FONT-HASH REPORT-HASH ARGUMENT... (the arguments of
# make after the command word; {nanum}, {noto}, {dejavu}, {baekmuk} and
# {here} stand for the font folders and this script's folder, {base} for a
# starting font the script makes first). The hashes are the first 16 hex
# digits of SHA-256; the report's "file" and "base" are blanked first.
set -u
kvfont=$1 table=$2 mode=${3:-check}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/typoran-hashes-XXXXXX")
trap 'rm -rf "$work"' EXIT
hash16() { sha256sum "$1" | cut -c1-16; }

"$kvfont" make --font-file /usr/share/fonts/truetype/nanum/NanumGothic.ttf --ascii -o "$work/base.FNT" >/dev/null ||
  { echo "cannot make the starting font"; exit 1; }
failures=0
while read -r name fontHash reportHash rest; do
  [ -z "$name" ] || [ "${name:0:1}" = "#" ] && { [ "$mode" = --write ] && echo "$name $fontHash $reportHash $rest"; continue; }
  args=${rest//\{nanum\}//usr/share/fonts/truetype/nanum}
  args=${args//\{noto\}//usr/share/fonts/opentype/noto}
  args=${args//\{dejavu\}//usr/share/fonts/truetype/dejavu}
  args=${args//\{baekmuk\}//usr/share/fonts/X11/75dpi}
  args=${args//\{here\}/$here}
  args=${args//\{base\}/$work/base.FNT}
  rm -f "$work/f.FNT" "$work/r.json"
  # shellcheck disable=SC2086 # the arguments are words of the table
  if ! "$kvfont" make $args -o "$work/f.FNT" --report "$work/r.json" >"$work/out" 2>&1; then
    echo "$name: kvfont make failed: $(cat "$work/out")"; failures=$((failures + 1)); continue
  fi
  sed -i -e 's#"file": ".*"#"file": ""#' -e 's#"base": ".*"#"base": ""#' "$work/r.json"
  gotFont=$(hash16 "$work/f.FNT") gotReport=$(hash16 "$work/r.json")
  if [ "$mode" = --write ]; then
    echo "$name $gotFont $gotReport $rest"
  elif [ "$gotFont $gotReport" != "$fontHash $reportHash" ]; then
    echo "$name: font $gotFont report $gotReport, not $fontHash $reportHash (make $args)"
    failures=$((failures + 1))
  fi
done <"$table"
[ "$mode" = --write ] || echo "$failures of the configurations differ"
[ "$failures" -eq 0 ]
