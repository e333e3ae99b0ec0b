#!/usr/bin/env bash
# Builds the Debian package of a build directory with CPack and checks it
# without installing it: every file is in it, its fields are right, and the
# programs of the extracted tree run; with "web", it holds the web page in
# /usr/share/typoran/web; with "lintian", lintian finds no error.
# Usage: PackageTest.sh CPACK BUILD_DIR VERSION web|no-web [lintian]
set -euo pipefail
cpack=$1 build=$2 version=$3 web=$4 check_lintian=${5:-}

work=$(mktemp -d "${TMPDIR:-/tmp}/typoran-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# cpack first brings the build directory up to date (its preinstall step);
# run after the build, as the suite is, that builds nothing.
if ! "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "FAIL: cpack could not make the package" >&2
  exit 1
fi
deb="$work/typoran_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { ls "$work" >&2; echo "FAIL: no package $deb" >&2; exit 1; }

contents=$(dpkg-deb --contents "$deb")
for file in \
  usr/bin/Typoran \
  usr/bin/kvfont \
  usr/share/applications/io.github.typoran.Typoran.desktop \
  usr/share/metainfo/io.github.typoran.Typoran.metainfo.xml \
  usr/share/icons/hicolor/16x16/apps/typoran.png \
  usr/share/icons/hicolor/32x32/apps/typoran.png \
  usr/share/icons/hicolor/48x48/apps/typoran.png \
  usr/share/icons/hicolor/64x64/apps/typoran.png \
  usr/share/icons/hicolor/128x128/apps/typoran.png \
  usr/share/icons/hicolor/256x256/apps/typoran.png \
  usr/share/icons/hicolor/scalable/apps/typoran.svg \
  usr/share/man/man1/kvfont.1.gz \
  usr/share/man/man1/Typoran.1.gz \
  usr/share/bash-completion/completions/kvfont \
  usr/share/doc/typoran/copyright \
  usr/share/doc/typoran/changelog.gz; do
  grep -q " \./$file\$" <<<"$contents" || fail "the package lacks /$file"
done
web_files=(index.html style.css app.mjs core-worker.mjs typoran-core.mjs typoran-core.wasm)
if [ "$web" = web ]; then
  for file in "${web_files[@]}"; do
    grep -q " \./usr/share/typoran/web/$file\$" <<<"$contents" || fail "the package lacks /usr/share/typoran/web/$file"
  done
fi
# Nothing but those, and the directories that hold them.
allowed='bin/(Typoran|kvfont)|share/(applications|metainfo|icons/hicolor|man/man1|bash-completion/completions|doc/typoran)/'
[ "$web" = web ] && allowed="$allowed|share/typoran/web/"
extra=$(grep -v '^d' <<<"$contents" | grep -c -v -E " \./usr/($allowed)" || true)
[ "$extra" -eq 0 ] || fail "the package holds $extra files it should not: $(grep -v '^d' <<<"$contents")"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = typoran ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[ "$(field Recommends)" = fonts-nanum ] || fail "Recommends: $(field Recommends)"
for library in libqt6widgets6 libfreetype6 libfontconfig1 libpng16-16 libc6; do
  grep -q "$library" <<<"$(field Depends)" || fail "Depends lacks $library: $(field Depends)"
done

dpkg-deb -x "$deb" "$work/root"
answer=$("$work/root/usr/bin/kvfont" --version) || fail "the extracted kvfont --version failed"
[ "$answer" = "$version" ] || fail "the extracted kvfont --version says '$answer', not '$version'"
answer=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$work/root/usr/bin/Typoran" --version) ||
  fail "the extracted Typoran --version failed"
[ "$answer" = "$version" ] || fail "the extracted Typoran --version says '$answer', not '$version'"
for page in kvfont Typoran; do
  shown=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$work/root/usr/share/man/man1/$page.1.gz" 2>&1) ||
    fail "man -l cannot show the packaged $page(1)"
  grep -q "^NAME" <<<"$shown" || fail "the packaged $page(1) shows no NAME: $shown"
done

if [ "$check_lintian" = lintian ]; then
  # Every tag is shown; only an error fails (packaging/README.md lists what remains).
  status=0
  lintian --fail-on error --tag-display-limit 0 --display-info "$deb" >"$work/lintian.log" 2>&1 || status=$?
  grep -v 'root privileges' "$work/lintian.log" || true
  [ "$status" -eq 0 ] || fail "lintian found errors (status $status)"
fi

[ "$failures" -eq 0 ] || exit 1
echo "package $(basename "$deb") checked"
