#!/usr/bin/env bash
# Sets up, builds and runs Typoran. Usage: ./build.sh run [ARGS...] | test | build | bench | package
# Installs the Debian packages it needs when they are missing (apt-get, as
# root or through sudo), so both commands work on a fresh Debian 12 machine.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
JOBS="$(nproc 2>/dev/null || echo 2)"

# Everything the build, the tests and the package need: the package test
# runs in ./build.sh test, so its tools are here too, and so are FontForge
# and bdftopcf, which the tests of kvfont export open its BDF fonts with, and
# the tools of tests/rules/ (the include order, the layout of every C++ file).
PACKAGES=(
  build-essential cmake pkg-config
  libfreetype-dev libfontconfig-dev libpng-dev nlohmann-json3-dev libtag1-dev libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libxcb1-dev xvfb xauth
  fonts-nanum fonts-noto-cjk fonts-dejavu-core fonts-dejavu-extra xfonts-baekmuk fonts-baekmuk
  librsvg2-bin gzip man-db bash-completion
  dpkg-dev file lintian desktop-file-utils appstream
  fontforge-nox xfonts-utils python3 clang-format git
)
# What the benchmarks add, installed only by `bench`: hyperfine times whole
# processes, otf2bdf is the peer converter they are compared with, GNU time
# gives the peak memory. (bench/DesktopFonts.sh also fetches a desktop's font
# packages into the build tree, unpacked, not installed.)
BENCH_PACKAGES=(hyperfine otf2bdf time)
# The web page: emscripten builds the WebAssembly module (web/build-web.sh,
# which fetches FreeType's, zlib's and libpng's Debian sources with apt-get
# source); the browser tests and the browser bench drive Debian's chromium
# with puppeteer-core from npm (tests/browser/package-lock.json).
WEB_PACKAGES=(emscripten nodejs python3)
BROWSER_PACKAGES=(chromium nodejs)

source "$ROOT/tools/ensure_packages.sh"

# configure_and_build DIR [CMAKE ARGS...]
configure_and_build() {
  local dir="$1"; shift
  cmake -S "$ROOT" -B "$ROOT/$dir" "$@" >/dev/null
  cmake --build "$ROOT/$dir" -j "$JOBS"
}

# Builds the page and its WebAssembly module into build-web/site/.
build_web() {
  ensure_packages "${WEB_PACKAGES[@]}"
  "$ROOT/web/build-web.sh"
}

# Installs the browser tests' npm modules into the build tree, as locked.
install_browser_modules() {
  local dir="$ROOT/$1/browser-tests"
  # A Node.js not from Debian (NodeSource's) brings its own npm, which
  # Debian's npm package would conflict with: that is installed only when
  # there is no npm at all.
  command -v npm >/dev/null || ensure_packages npm
  mkdir -p "$dir"
  cp "$ROOT/tests/browser/package.json" "$ROOT/tests/browser/package-lock.json" "$dir/"
  (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
}

run_tests() {
  local dir="$1"
  (cd "$ROOT/$dir" && ctest --output-on-failure -j "$JOBS")
}

command="${1:-}"
[ $# -gt 0 ] && shift
case "$command" in
  run)
    ensure_packages "${PACKAGES[@]}"
    configure_and_build build
    # Without a display the program itself says what to do, and exits 2.
    exec "$ROOT/build/app/Typoran" "$@"
    ;;
  build)
    ensure_packages "${PACKAGES[@]}"
    configure_and_build build
    ;;
  test)
    ensure_packages "${PACKAGES[@]}" "${WEB_PACKAGES[@]}" "${BROWSER_PACKAGES[@]}"
    # Both builds treat a warning as an error.
    configure_and_build build -DTYPORAN_WERROR=ON
    # The page and its module, for the browser tests (Browser.*), which
    # must then run rather than skip.
    build_web
    install_browser_modules build
    TYPORAN_BROWSER_TESTS_REQUIRED=1 run_tests build
    # The same suite under AddressSanitizer and UndefinedBehaviorSanitizer;
    # any report fails the run.
    configure_and_build build-asan -DCMAKE_BUILD_TYPE=Debug -DTYPORAN_SANITIZE=ON -DTYPORAN_WERROR=ON
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
      run_tests build-asan
    ;;
  package)
    ensure_packages "${PACKAGES[@]}" "${WEB_PACKAGES[@]}"
    configure_and_build build
    # The page's static files go into /usr/share/typoran/web/ (packaging/).
    build_web
    configure_and_build build
    (cd "$ROOT/build" && cpack -G DEB)
    version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$ROOT/build/CMakeCache.txt")"
    deb="$ROOT/build/typoran_${version}_$(dpkg --print-architecture).deb"
    # Only an error fails; packaging/README.md says why each remaining tag is there.
    lintian --fail-on error --tag-display-limit 0 --display-info "$deb"
    echo "$deb"
    ;;
  bench)
    ensure_packages "${PACKAGES[@]}" "${BENCH_PACKAGES[@]}" "${WEB_PACKAGES[@]}" "${BROWSER_PACKAGES[@]}"
    configure_and_build build
    build_web
    install_browser_modules build
    # The page in headless chromium: all workers and one against native
    # kvfont make --jobs 1, and the time to the first preview.
    node "$ROOT/bench/BrowserBench.mjs" "$ROOT/build"
    "$ROOT/build/bench/typoran_bench" "$@"
    "$ROOT/build/bench/typoran_conversion_bench" "$@"
    "$ROOT/build/bench/typoran_legibility_counts_bench" "$@"
    "$ROOT/bench/WholeProcessBench.sh" "$ROOT/build"
    # How legible the glyphs are, default and --legible, by kvfont check.
    "$ROOT/bench/LegibilityBench.sh" "$ROOT/build"
    # The dialog program's start and its preview's repaint, on Qt's
    # offscreen platform, then under Xvfb with the xcb platform.
    QT_QPA_PLATFORM=offscreen "$ROOT/bench/StartBench.sh" "$ROOT/build"
    QT_QPA_PLATFORM=xcb xvfb-run -a "$ROOT/bench/StartBench.sh" "$ROOT/build"
    QT_QPA_PLATFORM=offscreen "$ROOT/build/bench/typoran_preview_bench" "$@"
    QT_QPA_PLATFORM=xcb xvfb-run -a "$ROOT/build/bench/typoran_preview_bench" "$@"
    # The dialog's job on Qt's offscreen platform, then under a real X
    # server (Xvfb) with the xcb platform.
    QT_QPA_PLATFORM=offscreen "$ROOT/build/bench/typoran_job_bench"
    QT_QPA_PLATFORM=xcb xvfb-run -a "$ROOT/build/bench/typoran_job_bench"
    ;;
  web)
    # web/build-web.sh builds the native tools it needs itself (build-web/host).
    ensure_packages "${PACKAGES[@]}" "${WEB_PACKAGES[@]}"
    build_web
    # Prints the address; Ctrl-C stops it.
    exec python3 "$ROOT/web/serve.py" "$ROOT/build-web/site" "$@"
    ;;
  *)
    echo "usage: $0 run [ARGS...] | test | build | bench | package | web [--port N]" >&2
    echo "  run    set up, build and start the dialog program Typoran (font files go into the current directory)" >&2
    echo "  test   set up, build and run every test, also under the sanitizers" >&2
    echo "  build  set up and build" >&2
    echo "  bench  set up, build and run the benchmarks" >&2
    echo "  package  set up, build and make the Debian package build/typoran_<version>_<arch>.deb, checked by lintian" >&2
    echo "  web    set up, build the web page into build-web/site/ and serve it on 127.0.0.1 (default port 8024)" >&2
    exit 2
    ;;
esac
