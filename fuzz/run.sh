#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build (or the TARGETs named) for SECONDS each, on
# the committed seeds and on the corpus it grows in the build directory (the seeds are
# never written). Prints the executions of each target; a finding stops with the input
# kept under BUILD/fuzz-findings/ and a non-zero status.
#   fuzz/run.sh BUILD SECONDS [TARGET...]
set -euo pipefail
build=$1
seconds=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$build/fuzz-findings"
status=0
if [ $# -gt 0 ]; then
  exes=()
  for t in "$@"; do exes+=("$build/$t"); done
else
  exes=("$build"/fuzz_*)
fi
for exe in "${exes[@]}"; do
  if [ ! -x "$exe" ]; then
    [ $# -eq 0 ] || { echo "$(basename "$exe"): no such fuzz target"; status=1; }
    continue
  fi
  target=$(basename "$exe")
  corpus="$build/fuzz-corpus/$target"
  mkdir -p "$corpus"
  log="$build/fuzz-findings/$target.log"
  if "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$build/fuzz-findings/$target-" "$corpus" "$here/corpus/$target" >"$log" 2>&1; then
    result=ok
  else
    result="FOUND SOMETHING (see $log)"
    status=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  echo "$target: ${runs:-?} executions in ${seconds}s, $result"
done
exit $status
