#!/usr/bin/env bash
# Runs every fuzz target for FUZZ_SECONDS seconds each (60 by default), one
# after the other, over its seed corpus (fuzz/corpus/NAME) and a working corpus
# that grows from run to run (build-asan/fuzz/corpus-NAME). The targets are
# built in the sanitizer build of tools/run-tests.sh (clang, ASan + UBSan).
# FUZZ_TARGETS="m3u pls" runs only those. A failure stops the run and exits
# non-zero; libFuzzer leaves the input that caused it in build-asan/fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
jobs=${JOBS:-$(nproc)}
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

args=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
      -DZOVA_SANITIZE=ON -DZOVA_FUZZ=ON -DZOVA_BENCH=OFF)
if [ -f build-asan/build.ninja ]; then
  cmake -S . -B build-asan "${args[@]}" >/dev/null
else
  cmake -S . -B build-asan -G Ninja "${args[@]}" >/dev/null
fi
cmake --build build-asan -j "$jobs" --target zova_fuzz_targets

if [ -n "${FUZZ_TARGETS:-}" ]; then
  targets=$FUZZ_TARGETS
else
  targets=$(cd build-asan/bin && ls zova-fuzz-* | sed 's/^zova-fuzz-//')
fi
cd build-asan/fuzz
for t in $targets; do
  echo "== fuzz $t for ${seconds}s"
  corpora=("corpus-$t")
  mkdir -p "corpus-$t"
  [ -d "../../fuzz/corpus/$t" ] && corpora+=("../../fuzz/corpus/$t")
  ../bin/"zova-fuzz-$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "${corpora[@]}"
done
echo "== every fuzz target ran ${seconds}s without a failure"
