#!/usr/bin/env bash
# The fonts of a well-stocked desktop for the start benchmark: the
# machine's own fonts and configuration, plus Debian's Noto (core, extra,
# UI core, mono) and Liberation font packages, about 1,900 more font files.
# The packages are fetched with apt-get download and unpacked into DIR,
# not installed, so the machine's fonts stay as they are for everything
# else; fontconfig's cache of them is built once, into DIR too, as a
# package install would. Prints the fontconfig file that adds them.
#
# Usage: bench/DesktopFonts.sh DIR
set -euo pipefail

mkdir -p "${1:?usage: $0 DIR}"
DIR="$(cd "$1" && pwd)"
PACKAGES=(fonts-noto-core fonts-noto-extra fonts-noto-ui-core fonts-noto-mono fonts-liberation2)
CONF="$DIR/fonts.conf"

if [ ! -f "$CONF" ]; then
  rm -rf "$DIR/debs" "$DIR/root" "$DIR/cache"
  mkdir -p "$DIR/debs" "$DIR/root"
  # apt-get download needs the package lists, which a fresh machine lacks.
  if ! (cd "$DIR/debs" && apt-get download -qq "${PACKAGES[@]}" 2>/dev/null); then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    (cd "$DIR/debs" && apt-get download -qq "${PACKAGES[@]}")
  fi
  for deb in "$DIR"/debs/*.deb; do dpkg-deb -x "$deb" "$DIR/root"; done
  rm -rf "$DIR/debs"
  # The cache directory comes first, so the new cache is written there.
  cat >"$CONF.new" <<CONFIG
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <cachedir>$DIR/cache</cachedir>
  <include>/etc/fonts/fonts.conf</include>
  <dir>$DIR/root/usr/share/fonts</dir>
</fontconfig>
CONFIG
  FONTCONFIG_FILE="$CONF.new" fc-cache "$DIR/root/usr/share/fonts"
  mv "$CONF.new" "$CONF"
fi
echo "$CONF"
