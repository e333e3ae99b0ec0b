#!/usr/bin/env bash
# Runs a command as on a Debian 12 desktop that has every Korean font
# package of the archive installed, without installing any: the packages are
# downloaded and unpacked into a scratch folder, and the command runs in a
# mount namespace of its own where /usr/share/fonts, /usr/share/fontconfig
# and /etc/fonts show the system's files with the packages' files laid over
# them, and fontconfig's caches start empty. Nothing outside that namespace
# sees the fonts, so other runs on the machine are not disturbed. A
# developer's tool, not run by the suite; it needs root (unshare, mount).
#
#   tests/fonts/with-all-korean-fonts.sh                 ctest -j8 in ./build
#   tests/fonts/with-all-korean-fonts.sh COMMAND...      any command, from here
#
# TYPORAN_KOREAN_FONT_DEBS=FOLDER keeps the downloaded packages there and
# downloads only those it lacks.
set -euo pipefail

packages=(
  fonts-alee fonts-baekmuk fonts-lexi-gulim fonts-lexi-saebom fonts-nanum fonts-nanum-extra fonts-nanum-eco
  fonts-nanum-coding fonts-naver-d2coding fonts-noto-cjk fonts-noto-cjk-extra fonts-unfonts-core
  fonts-unfonts-extra fonts-woowa-bm xfonts-baekmuk
)
# Folders of the system a font package writes to, shown with its files added.
layered=(/usr/share/fonts /usr/share/fontconfig /etc/fonts)

[ "$(id -u)" -eq 0 ] || { echo "with-all-korean-fonts.sh: needs root for its own mount namespace" >&2; exit 1; }
[ $# -gt 0 ] || set -- bash -c 'cd build && ctest -j8 --output-on-failure'

work=$(mktemp -d "${TMPDIR:-/tmp}/typoran-korean-fonts-XXXXXX")
trap 'rm -rf "$work"' EXIT
debs=${TYPORAN_KOREAN_FONT_DEBS:-$work/debs}
mkdir -p "$debs" "$work/unpacked" "$work/home"
debs=$(cd "$debs" && pwd)

missing=()
for package in "${packages[@]}"; do
  compgen -G "$debs/${package}_*.deb" >/dev/null || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  # As root apt downloads without its sandbox, and says so for each file.
  (cd "$debs" && apt-get download -q "${missing[@]}") 2>&1 | { grep -v 'unsandboxed as root' || true; }
fi
for package in "${packages[@]}"; do
  deb=$(compgen -G "$debs/${package}_*.deb" | head -n 1) || { echo "no package $package in $debs" >&2; exit 1; }
  dpkg-deb -x "$deb" "$work/unpacked"
done
added=$(find "$work/unpacked/usr/share/fonts" -type f | wc -l)
echo "with-all-korean-fonts.sh: ${#packages[@]} packages, $added font files laid over /usr/share/fonts"

export HOME=$work/home  # no per-user fontconfig cache or configuration shared with anyone
unset XDG_CACHE_HOME XDG_CONFIG_HOME FONTCONFIG_FILE FONTCONFIG_PATH TYPORAN_FONT_DIRS
export TYPORAN_LAYERED="${layered[*]}" TYPORAN_UNPACKED=$work/unpacked
# /tmp/typoran-fontconfig-cache is where older test configurations wrote
# their caches: an empty one here, so that no cache of these fonts reaches it.
mkdir -p /tmp/typoran-fontconfig-cache
# shellcheck disable=SC2016 # expanded by the shell inside the namespace
unshare --mount --propagation private bash -c '
  set -e
  for folder in $TYPORAN_LAYERED; do
    [ -d "$TYPORAN_UNPACKED$folder" ] || continue
    mount -t overlay overlay -o "ro,lowerdir=$TYPORAN_UNPACKED$folder:$folder" "$folder"
  done
  mount -t tmpfs tmpfs /var/cache/fontconfig
  mount -t tmpfs tmpfs /tmp/typoran-fontconfig-cache
  unset TYPORAN_LAYERED TYPORAN_UNPACKED
  fc-cache  # as the trigger of a font package does
  echo "with-all-korean-fonts.sh: the system lists $(fc-list | wc -l) faces"
  exec "$@"' with-all-korean-fonts "$@"
