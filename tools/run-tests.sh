#!/usr/bin/env bash
# Builds ZOVA and runs every test:
#   1. the main build (g++, warnings as errors): every CTest test;
#   2. the sanitizer build (clang, AddressSanitizer + UndefinedBehaviorSanitizer,
#      warnings, thread-safety analysis included, as errors; under a French
#      locale): the unit and end-to-end tests again, and each fuzz target for a
#      short run;
#   3. the ThreadSanitizer build: the threaded tests (label tsan).
# Stops at the first failing stage and exits non-zero. ZOVA_TEST_STAGES
# ("main asan tsan" by default) selects stages.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${JOBS:-$(nproc)}
stages=${ZOVA_TEST_STAGES:-main asan tsan}
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-8G}
export CTEST_OUTPUT_ON_FAILURE=1
# Tests never touch the user's own files or sound server.
export ZOVA_AUDIO_SINK=${ZOVA_AUDIO_SINK:-null}

# One private X server (Xvfb, with Mesa's OpenGL) serves the GUI tests (label
# gui) of the whole run, so no window opens on the user's desktop; it is
# stopped by its PID at the end. Without Xvfb those tests skip.
xvfb_pid=""
stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
trap stop_xvfb EXIT
if command -v Xvfb >/dev/null 2>&1; then
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 1 100); do
    [ -s "$display_file" ] && break
    sleep 0.05
  done
  if [ -s "$display_file" ]; then
    export DISPLAY=":$(head -n1 "$display_file")"
    echo "== GUI tests on Xvfb $DISPLAY"
  else
    echo "== Xvfb did not start: GUI tests skip"
    stop_xvfb
    xvfb_pid=""
    unset DISPLAY
  fi
  rm -f "$display_file"
else
  echo "== no Xvfb: GUI tests skip"
  unset DISPLAY
fi

configure() {  # folder, extra cmake arguments...
  local dir=$1; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  else
    cmake -S . -B "$dir" "$@" >/dev/null  # the stage's settings win over older ones
  fi
}

status=0
for stage in $stages; do
  case $stage in
    main)
      echo "== main build: every test"
      configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOVA_WERROR=ON
      cmake --build build -j "$jobs"
      (cd build && ctest -j "$jobs" --timeout 600) || status=1
      ;;
    asan)
      echo "== sanitizer build (ASan + UBSan, French locale): unit, end-to-end and fuzz tests"
      configure build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
        -DCMAKE_CXX_COMPILER=clang++ -DZOVA_SANITIZE=ON -DZOVA_FUZZ=ON -DZOVA_BENCH=OFF \
        -DZOVA_WERROR=ON
      cmake --build build-asan -j "$jobs"
      # The fuzz targets run after the tests, so they never take the CPU away
      # from tests that play sound in real time.
      (cd build-asan && export LC_ALL=fr_FR.UTF-8 LANG=fr_FR.UTF-8 \
        ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
        LSAN_OPTIONS="use_tls=0:print_suppressions=0:suppressions=$PWD/../tools/lsan.supp" &&
        ctest -j "$jobs" -L 'unit|e2e' --timeout 900 &&
        ctest -j "$jobs" -L fuzz --timeout 900) || status=1
      ;;
    tsan)
      echo "== thread sanitizer build: threaded tests"
      configure build-tsan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
        -DCMAKE_CXX_COMPILER=clang++ -DZOVA_TSAN=ON -DZOVA_BENCH=OFF -DZOVA_GUI=OFF
      cmake --build build-tsan -j "$jobs" --target zova_tsan_tests
      (cd build-tsan && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
        ctest -j "$jobs" -L tsan --timeout 900) || status=1
      ;;
    *) echo "unknown stage $stage" >&2; exit 2 ;;
  esac
  if [ $status -ne 0 ]; then
    echo "== stage $stage failed"
    exit $status
  fi
done
echo "== all test stages passed"
