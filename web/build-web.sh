#!/usr/bin/env bash
# Builds the WebAssembly module of the font-making core and the page's
# static files into build-web/ (beside build/):
#   build-web/apt/      a deb-src copy of this machine's apt sources, with
#                       its own package lists and cache (the system's are
#                       left as they were)
#   build-web/src/      Debian's source packages of zlib, libpng and FreeType
#   build-web/sysroot/  those libraries built with emscripten, each once (a
#                       stamp with its version says it is there)
#   build-web/host/     the native tools that write tables at build time
#   build-web/core/     the project built with emcmake
#   build-web/site/     the page's files and the module
#   build-web/node/     the module as one file for Node (tests/wasm/)
# Usage: web/build-web.sh [libraries] (libraries: stop after them). Installs the Debian packages it needs when they
# are missing (apt-get, as root or through sudo). TYPORAN_WEB_JOBS sets the
# parallel jobs (default: the processor count).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="$ROOT/build-web"
JOBS="${TYPORAN_WEB_JOBS:-$(nproc 2>/dev/null || echo 2)}"
# Optimisation of the module and the libraries (web/README.md has the
# measurements behind the choice).
OPT="${TYPORAN_WEB_OPT:--O2}"

# emscripten brings clang 14, lld and node; dpkg-dev unpacks the source
# packages; patch applies web/patches/; ICU's headers build the native table
# writer; nlohmann/json's headers are the module's too.
WEB_PACKAGES=(emscripten dpkg-dev patch build-essential pkg-config libicu-dev nlohmann-json3-dev)

source "$ROOT/tools/ensure_packages.sh"

# Debian's Node 20 does not put its own modules on the search path, where
# emscripten's optimizer looks for acorn.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

APT_DIR="$OUT/apt"
APT_OPTIONS=(
  -o "Dir::Etc::SourceList=/dev/null"
  -o "Dir::Etc::SourceParts=$APT_DIR/sources.list.d"
  -o "Dir::State::Lists=$APT_DIR/lists"
  -o "Dir::Cache=$APT_DIR/cache"
)

# Writes build-web/apt/sources.list.d/: every "deb" entry of the machine's
# sources (deb822 files and one-line lists) as a "deb-src" entry.
write_source_entries() {
  mkdir -p "$APT_DIR/sources.list.d" "$APT_DIR/lists/partial" "$APT_DIR/cache/archives/partial"
  local file
  : >"$APT_DIR/sources.list.d/typoran-src.sources.part"
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    # One stanza per blank-line-separated block; "Types:" gets deb-src when it
    # named deb, and the stanza is left out when it did not.
    awk '
      function flush() {
        if (stanza != "" && keep) print stanza "\n"
        stanza = ""; keep = 0
      }
      /^[[:space:]]*$/ { flush(); next }
      /^[[:space:]]*#/ { next }
      /^Types:/ {
        keep = ($0 ~ /[[:space:]]deb([[:space:]]|$)/)
        $0 = "Types: deb-src"
      }
      { stanza = (stanza == "" ? $0 : stanza "\n" $0) }
      END { flush() }
    ' "$file" >>"$APT_DIR/sources.list.d/typoran-src.sources.part"
  done
  mv "$APT_DIR/sources.list.d/typoran-src.sources.part" "$APT_DIR/sources.list.d/typoran-src.sources"
  : >"$APT_DIR/sources.list.d/typoran-src.list"
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" >>"$APT_DIR/sources.list.d/typoran-src.list"
  done
  if ! grep -q '^Types: deb-src' "$APT_DIR/sources.list.d/typoran-src.sources" &&
     ! [ -s "$APT_DIR/sources.list.d/typoran-src.list" ]; then
    echo "build-web: no deb entry in /etc/apt/sources.list*; cannot fetch the source packages" >&2
    exit 2
  fi
}

APT_UPDATED=0
apt_update_once() {
  [ "$APT_UPDATED" -eq 1 ] && return 0
  write_source_entries
  apt-get "${APT_OPTIONS[@]}" update -qq
  APT_UPDATED=1
}

# source_version BINARY: the source package and version a binary package
# was built from, "NAME VERSION".
source_version() {
  dpkg-query -W -f='${source:Package} ${source:Version}\n' "$1"
}

# fetch_source NAME VERSION UPSTREAM: unpacks Debian's source package NAME
# (VERSION when the sources still hold it, else their newest of the same
# upstream version UPSTREAM) into build-web/src/, and prints its directory.
fetch_source() {
  local name="$1" version="$2" upstream="$3"
  local directory
  directory="$(find "$OUT/src" -maxdepth 1 -type d -name "${name}-${upstream}*" 2>/dev/null | head -n 1)"
  if [ -n "$directory" ] && [ -f "$directory/.typoran-fetched" ]; then
    echo "$directory"
    return 0
  fi
  apt_update_once >&2
  mkdir -p "$OUT/src"
  # The installed version first, then the others of that upstream version,
  # newest first: a mirror may lack the newest files of its own index.
  local candidate fetched=0
  for candidate in "$version" $(apt-cache "${APT_OPTIONS[@]}" showsrc "$name" 2>/dev/null |
      awk -v up="$upstream" '/^Version:/ { v = $2; sub(/^[0-9]+:/, "", v); if (index(v, up) == 1) print $2 }' |
      sort -u -V -r); do
    if (cd "$OUT/src" && apt-get "${APT_OPTIONS[@]}" source -qq "${name}=${candidate}" >/dev/null 2>&1); then
      fetched=1
      break
    fi
  done
  directory="$(find "$OUT/src" -maxdepth 1 -type d -name "${name}-${upstream}*" | head -n 1)"
  if [ "$fetched" -eq 0 ] || [ -z "$directory" ]; then
    echo "build-web: the source package $name $upstream was not found in the apt sources" >&2
    exit 2
  fi
  touch "$directory/.typoran-fetched"
  echo "$directory"
}

# source_label DIR: "NAME VERSION" of an unpacked source package.
source_label() {
  echo "$(dpkg-parsechangelog -l "$1/debian/changelog" -S Source) $(dpkg-parsechangelog -l "$1/debian/changelog" -S Version)"
}

PREFIX="$OUT/sysroot"
STAMPS="$OUT/stamps"
LIB_CFLAGS="$OPT"

# logged NAME COMMAND...: runs COMMAND (whose steps chain with &&: errexit
# does not reach inside an if) with its output in
# build-web/lib-build/NAME.log, and shows the end of it when it fails.
logged() {
  local name="$1"; shift
  mkdir -p "$OUT/lib-build"
  if ! "$@" >"$OUT/lib-build/$name.log" 2>&1; then
    tail -n 30 "$OUT/lib-build/$name.log" >&2
    echo "build-web: building $name failed; $OUT/lib-build/$name.log has the whole log" >&2
    exit 2
  fi
}

# built NAME VERSION: whether the library NAME of this version and these
# flags is in the sysroot already.
built() {
  [ -f "$STAMPS/$1" ] && [ "$(cat "$STAMPS/$1")" = "$2 $LIB_CFLAGS" ]
}
stamp() {
  mkdir -p "$STAMPS"
  echo "$2 $LIB_CFLAGS" >"$STAMPS/$1"
}

# apply_patch DIR PATCH: applies PATCH (made with diff -u a/ b/) to the
# source tree DIR, which may hold it already (then it is left as it is).
# A patch that no longer applies as it stands, line for line, stops the
# build before it changes anything.
apply_patch() {
  local directory="$1" patch_file="$2"
  local options=(--batch --fuzz=0 --no-backup-if-mismatch -p1 -d "$directory" -i "$patch_file")
  if patch --dry-run --forward "${options[@]}" >/dev/null 2>&1; then
    patch --forward --quiet "${options[@]}" || {
      echo "build-web: applying ${patch_file#"$ROOT/"} to $directory failed" >&2
      exit 2
    }
  elif ! patch --dry-run --reverse "${options[@]}" >/dev/null 2>&1; then
    patch --dry-run --forward "${options[@]}" >&2 || true
    echo "build-web: ${patch_file#"$ROOT/"} does not apply to $directory; the source has changed, so the patch must be made again" >&2
    exit 2
  fi
}

# patches_label PATCH...: the patches' names and the start of their SHA-256,
# for a stamp, so that a library is built again when a patch changes.
patches_label() {
  local patch_file
  for patch_file in "$@"; do
    printf ' %s@%s' "$(basename "$patch_file" .patch)" "$(sha256sum "$patch_file" | cut -c1-12)"
  done
}

# The host's pkg-config files must not leak into a library built for the
# browser: only the sysroot's.
export PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig"
export PKG_CONFIG_PATH="$PREFIX/lib/pkgconfig"

build_zlib() {
  local package version upstream
  read -r package version < <(source_version zlib1g)
  upstream="$(echo "$version" | sed -e 's/^[0-9]*://' -e 's/\.dfsg.*//' -e 's/-.*//')"
  built zlib "$version" && return 0
  local source
  source="$(fetch_source "$package" "$version" "$upstream")"
  echo "build-web: building zlib from $(source_label "$source") (installed: $version)" >&2
  rm -rf "$OUT/lib-build/zlib" && mkdir -p "$OUT/lib-build" && cp -a "$source" "$OUT/lib-build/zlib"
  zlib_steps() (
    cd "$OUT/lib-build/zlib" &&
      CFLAGS="$LIB_CFLAGS" emconfigure ./configure --static --prefix="$PREFIX" &&
      emmake make -j "$JOBS" libz.a &&
      emmake make install
  )
  logged zlib zlib_steps
  stamp zlib "$version"
}

build_libpng() {
  local package version upstream
  read -r package version < <(source_version libpng16-16)
  upstream="$(echo "$version" | sed -e 's/-.*//')"
  built libpng "$version" && return 0
  local source
  source="$(fetch_source "$package" "$version" "$upstream")"
  echo "build-web: building libpng from $(source_label "$source") (installed: $version)" >&2
  rm -rf "$OUT/lib-build/libpng" && mkdir -p "$OUT/lib-build/libpng"
  libpng_steps() (
    cd "$OUT/lib-build/libpng" &&
      CFLAGS="$LIB_CFLAGS" CPPFLAGS="-I$PREFIX/include" LDFLAGS="-L$PREFIX/lib" \
        emconfigure "$source/configure" --host=wasm32-unknown-emscripten --prefix="$PREFIX" \
          --disable-shared --enable-static --disable-hardware-optimizations &&
      emmake make -j "$JOBS" &&
      emmake make install
  )
  logged libpng libpng_steps
  stamp libpng "$version"
}

# FreeType as Debian builds it: its patches applied (dpkg-source did), its
# configure with debian/rules' options, so ftoption.h and the module list are
# Debian's. Brotli (for WOFF2 only) is left out: no page hands a WOFF2 font.
# Then the browser's own changes, from web/patches/ (each file says why).
build_freetype() {
  local package version upstream
  read -r package version < <(source_version libfreetype6)
  upstream="$(echo "$version" | sed -e 's/+dfsg.*//' -e 's/-.*//')"
  local patches=("$ROOT/web/patches/freetype-ftgrays-forward-differences.patch")
  local recipe
  recipe="$version, patched:$(patches_label "${patches[@]}")"
  built freetype "$recipe" && return 0
  local source
  source="$(fetch_source "$package" "$version" "$upstream")"
  echo "build-web: building FreeType from $(source_label "$source") (installed: $version)" >&2
  rm -rf "$OUT/lib-build/freetype" && mkdir -p "$OUT/lib-build" && cp -a "$source" "$OUT/lib-build/freetype"
  local patch_file
  for patch_file in "${patches[@]}"; do
    apply_patch "$OUT/lib-build/freetype" "$patch_file"
  done
  freetype_steps() (
    cd "$OUT/lib-build/freetype" &&
      CFLAGS="$LIB_CFLAGS" CPPFLAGS="-I$PREFIX/include" LDFLAGS="-L$PREFIX/lib" \
        emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$PREFIX" \
          --disable-shared --enable-static \
          --without-bzip2 --without-harfbuzz --without-brotli --with-zlib=yes --with-png=yes &&
      emmake make -j "$JOBS" &&
      emmake make install
  )
  logged freetype freetype_steps
  stamp freetype "$recipe"
}

# The native tables the web build compiles in: the code points no face
# should draw (ICU's character database) and code page 949 (glibc's iconv;
# emscripten's C library converts from it only in part and not to it).
build_host_tables() {
  mkdir -p "$OUT/host"
  local entry
  for entry in codepoints/tools/UndrawnCodePointTable:UndrawnCodePointTable.cpp \
               platform/kernel/tools/Cp949TableWriter:Cp949Table.cpp; do
    local tool="${entry%%:*}" table="$OUT/host/${entry##*:}"
    local name="${tool##*/}"
    if [ ! -x "$OUT/host/$name" ] || [ "$ROOT/$tool.cpp" -nt "$OUT/host/$name" ]; then
      # shellcheck disable=SC2046
      c++ -std=c++20 -O1 -o "$OUT/host/$name" "$ROOT/$tool.cpp" $(env -u PKG_CONFIG_LIBDIR -u PKG_CONFIG_PATH pkg-config --cflags --libs icu-uc)
    fi
    if [ ! -f "$table" ] || [ "$OUT/host/$name" -nt "$table" ]; then
      "$OUT/host/$name" "$table.part"
      mv "$table.part" "$table"
    fi
  done
}

# nlohmann/json is headers only: the system's, seen from the sysroot alone
# (the compiler must not see the rest of /usr/include).
link_json_headers() {
  mkdir -p "$PREFIX/include" "$PREFIX/share/cmake"
  ln -sfn /usr/include/nlohmann "$PREFIX/include/nlohmann"
  rm -rf "$PREFIX/share/cmake/nlohmann_json"
  cp -r /usr/share/cmake/nlohmann_json "$PREFIX/share/cmake/nlohmann_json"
}

build_core() {
  local flavour="$1" directory="$2"
  emcmake cmake -S "$ROOT" -B "$directory" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="$OPT" -DCMAKE_C_FLAGS_RELEASE="$OPT" \
    -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DTYPORAN_WEB_FLAVOUR="$flavour" \
    -DTYPORAN_WEB_TABLES="$OUT/host" \
    -DTYPORAN_FONTCONFIG=OFF \
    -DTYPORAN_WERROR=ON >/dev/null
  cmake --build "$directory" -j "$JOBS" --target typoran_core_module
}

main() {
  ensure_packages "${WEB_PACKAGES[@]}"
  mkdir -p "$OUT"
  build_zlib
  build_libpng
  build_freetype
  [ "${1:-}" = libraries ] && return 0
  build_host_tables
  link_json_headers
  build_core web "$OUT/core"
  build_core node "$OUT/node"

  # The site: the page's own files, then the module (the base image is in
  # the .wasm: web/README.md says why).
  mkdir -p "$OUT/site"
  if [ -d "$ROOT/web/page" ]; then
    # Everything but the page's stand-in for the module during development.
    tar -C "$ROOT/web/page" --exclude=./dev -cf - . | tar -C "$OUT/site" -xf -
  fi
  cp "$OUT/core/web/typoran-core.mjs" "$OUT/core/web/typoran-core.wasm" "$OUT/site/"
  echo "build-web: the page is in $OUT/site" >&2
}

main "$@"
