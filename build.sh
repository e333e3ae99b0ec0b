#!/usr/bin/env bash
# Sets up, builds and runs Typoran. Usage: ./build.sh run [ARGS...] | test | check | build | bench | package | web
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

# `test` runs in two lanes at once, each part to its end whatever another
# part gave: the native lane (build/, the page and its module, the browser
# tests' npm modules, the native suite with the browser tests) and the
# sanitizer lane (build-asan/ and its suite). Each part's output goes to its
# own log, printed whole when the part ends; a summary of every part ends
# the run, which fails when any part failed.
TEST_LOGS="$ROOT/build/test-logs"
TEST_PARTS=(native-build web-build browser-modules native-suite sanitizer-build sanitizer-suite)
declare -A PART_TITLES=(
  [native-build]="native build (build/)"
  [web-build]="web build (build-web/)"
  [browser-modules]="browser tests' npm modules (build/browser-tests/)"
  [native-suite]="native suite (build/, with the browser tests)"
  [sanitizer-build]="sanitizer build (build-asan/)"
  [sanitizer-suite]="sanitizer suite (build-asan/)"
)

# run_part PART COMMAND...: runs COMMAND with its output in
# build/test-logs/PART.log, prints that log whole when COMMAND ends (one log
# at a time, so that two lanes never interleave), and keeps its exit status
# and time in PART.status for the summary.
run_part() {
  local part="$1"; shift
  local log="$TEST_LOGS/$part.log" start="$SECONDS" status=0
  printed echo "build.sh test: ${PART_TITLES[$part]} started, output in ${log#"$ROOT/"}"
  # In the background, so that errexit holds inside COMMAND: it would not
  # in the condition of the ||.
  "$@" >"$log" 2>&1 </dev/null &
  wait "$!" || status=$?
  echo "$status $((SECONDS - start))" >"$TEST_LOGS/$part.status"
  printed print_part_log "$part"
  return "$status"
}

# printed COMMAND...: runs COMMAND while no other lane prints.
printed() {
  {
    flock 9
    "$@"
  } 9>"$TEST_LOGS/.print-lock"
}

print_part_log() {
  local log="$TEST_LOGS/$1.log"
  echo "======== ${PART_TITLES[$1]}: ${log#"$ROOT/"}"
  cat "$log"
  echo "======== ${PART_TITLES[$1]}: $(part_result "$1")"
}

# not_run PART REASON: a part that could not run, for the summary.
not_run() {
  echo "- 0 $2" >"$TEST_LOGS/$1.status"
}

# part_result PART: "passed", "FAILED (exit N)" or "not run (REASON)", and
# the time it took.
part_result() {
  local status=- seconds=0 reason="its lane was stopped"
  [ -f "$TEST_LOGS/$1.status" ] && read -r status seconds reason <"$TEST_LOGS/$1.status"
  case "$status" in
    0) echo "passed in $((seconds / 60))m$(printf %02d $((seconds % 60)))s" ;;
    -) echo "not run ($reason)" ;;
    *) echo "FAILED (exit $status) in $((seconds / 60))m$(printf %02d $((seconds % 60)))s" ;;
  esac
}

# native_lane JOBS and sanitizer_lane JOBS run in a subshell of their own,
# with JOBS parallel jobs.
native_lane() {
  JOBS="$1"
  export TYPORAN_WEB_JOBS="$JOBS"
  local built=0
  run_part native-build configure_and_build build -DTYPORAN_WERROR=ON && built=1
  # The page and its module, for the browser tests (Browser.*), which
  # must then run rather than skip: without them they fail.
  run_part web-build build_web || true
  run_part browser-modules install_browser_modules build || true
  if [ "$built" -eq 1 ]; then
    TYPORAN_BROWSER_TESTS_REQUIRED=1 run_part native-suite run_tests build || true
  else
    not_run native-suite "the native build failed"
  fi
}

# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer; any
# report fails it.
sanitizer_lane() {
  JOBS="$1"
  if run_part sanitizer-build configure_and_build build-asan \
      -DCMAKE_BUILD_TYPE=Debug -DTYPORAN_SANITIZE=ON -DTYPORAN_WERROR=ON; then
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
      run_part sanitizer-suite run_tests build-asan || true
  else
    not_run sanitizer-suite "the sanitizer build failed"
  fi
}

# Prints a line for every part, with ctest's own count for a suite, and
# fails naming the parts that did not pass.
summarise_test() {
  local part failed=()
  echo "======== build.sh test: summary (the logs are in ${TEST_LOGS#"$ROOT/"}/)"
  for part in "${TEST_PARTS[@]}"; do
    local count=""
    case "$part" in
      *-suite) count="$(grep -E '^[0-9]+% tests passed' "$TEST_LOGS/$part.log" 2>/dev/null || true)" ;;
    esac
    printf '  %-50s %s%s\n' "${PART_TITLES[$part]}" "$(part_result "$part")" "${count:+: $count}"
    [[ "$(part_result "$part")" == passed* ]] || failed+=("${PART_TITLES[$part]%% (*}")
  done
  if [ ${#failed[@]} -gt 0 ]; then
    local names
    names="$(printf '%s, ' "${failed[@]}")"
    echo "build.sh test: FAILED: ${names%, }"
    return 1
  fi
  echo "build.sh test: every part passed"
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
    command -v npm >/dev/null || ensure_packages npm
    rm -rf "$TEST_LOGS" && mkdir -p "$TEST_LOGS"
    # Both builds treat a warning as an error. The two lanes share the
    # cores, half each (one each on two cores): on 15 cores that took half
    # the time of one lane after the other, and lanes of all the cores each
    # were no faster.
    lane_jobs=$(((JOBS + 1) / 2))
    native_lane "$lane_jobs" &
    native_pid=$!
    sanitizer_lane "$lane_jobs" &
    sanitizer_pid=$!
    # A lane that stopped early leaves its remaining parts "not run".
    wait "$native_pid" "$sanitizer_pid" || true
    summarise_test
    ;;
  check)
    # The developer's quick round: the native build and suite, no page and
    # no sanitizers; the browser tests skip while the page is not built.
    ensure_packages "${PACKAGES[@]}"
    configure_and_build build -DTYPORAN_WERROR=ON
    run_tests build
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
    # The report's legibility counts against the make without them, and one
    # call of each step of the structure match.
    "$ROOT/build/bench/typoran_legibility_counts_bench"
    "$ROOT/build/bench/typoran_structure_match_bench" "$@"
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
    echo "usage: $0 run [ARGS...] | test | check | build | bench | package | web [--port N]" >&2
    echo "  run    set up, build and start the dialog program Typoran (font files go into the current directory)" >&2
    echo "  test   set up, build and run every test: the native suite with the browser tests, and the suite under the sanitizers;" >&2
    echo "         every part runs to its end, a summary names each, and the run fails when any part failed" >&2
    echo "  check  build build/ and run its suite only: no web page, no sanitizers (the browser tests skip while the page is not built)" >&2
    echo "  build  set up and build" >&2
    echo "  bench  set up, build and run the benchmarks" >&2
    echo "  package  set up, build and make the Debian package build/typoran_<version>_<arch>.deb, checked by lintian" >&2
    echo "  web    set up, build the web page into build-web/site/ and serve it on 127.0.0.1 (default port 8024)" >&2
    exit 2
    ;;
esac
