#!/usr/bin/env bash
# Runs every libFuzzer target (fuzz_*) in the given folder for a bounded time each and reports.
# Seeds come from fuzz/corpus/<target>; new inputs go to a scratch copy, the checked-in seeds stay as they are.
set -uo pipefail
bin=${1:?usage: run-fuzzers.sh BIN_DIR SECONDS}
seconds=${2:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
failed=()
ran=0
for f in "$bin"/fuzz_*; do
  [[ -x "$f" ]] || continue
  name=$(basename "$f")
  work=$(mktemp -d)
  [[ -d "$root/fuzz/corpus/$name" ]] && cp -r "$root/fuzz/corpus/$name/." "$work/"
  echo "== $name (${seconds}s)"
  if "$f" -max_total_time="$seconds" -print_final_stats=1 "$work" 2>"$work.log"; then
    grep -E 'stat::number_of_executed_units|cov:' "$work.log" | tail -2
  else
    failed+=("$name")
    tail -40 "$work.log"
  fi
  rm -rf "$work" "$work.log"
  ran=$((ran + 1))
done
echo "fuzz: $ran targets run, ${#failed[@]} failed ${failed[*]:-}"
((${#failed[@]} == 0))
