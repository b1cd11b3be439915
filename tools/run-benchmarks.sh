#!/usr/bin/env bash
# Runs every benchmark program of the build tree and prints its figures.
set -euo pipefail
cd "$(dirname "$0")/.."
for b in build/bin/zova-bench-*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b"
done
