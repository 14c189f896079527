#!/usr/bin/env bash
# Runs every benchmark program (a name with "bench" in it) in the given folder, one after the other.
set -euo pipefail
bin=${1:?usage: run-benchmarks.sh BIN_DIR}
found=0
for b in "$bin"/*bench*; do
  [[ -x "$b" ]] || continue
  found=1
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true
done
((found)) || echo "no benchmark programs in $bin"
