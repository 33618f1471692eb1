#!/usr/bin/env bash
# Whole-process timing of scripted sessions: start-up only, and start-up with a data
# read and an OLS report on 2000 observations (bench/sessions/*.txt), for each velta
# binary given (default: build/velta). Prints the median and the spread (min, max) of
# repeated runs; uses hyperfine when it is installed, else a plain loop.
#   bench/whole_process.sh [RUNS] [VELTA...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
runs="${1:-50}"; shift || true
binaries=("$@"); [ ${#binaries[@]} -gt 0 ] || binaries=("$here/../build/velta")

work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
cd "$work"
export XDG_CACHE_HOME="$work/cache"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
# Six series, quarterly from 1900Q1: random walks X1..X5 and Y cointegrated with them.
awk 'BEGIN { srand(7); n = 2000; split("Y X1 X2 X3 X4 X5", name, " ")
  for (v = 2; v <= 6; ++v) { w = 0; for (t = 1; t <= n; ++t) { w += rand() - 0.5; x[v, t] = w + rand() - 0.5 } }
  for (t = 1; t <= n; ++t) x[1, t] = 1 + 0.5 * x[2, t] - 0.3 * x[3, t] + 0.2 * x[4, t] + rand() - 0.5
  for (v = 1; v <= 6; ++v) {
    printf "%5d%-8s%2d %6d %6d\n", v, name[v], 0, 190001, 239904
    for (t = 1; t <= n; ++t) { printf "%19.10g", x[v, t]; if (t % 4 == 0) printf "\n" }
  } }' > bench.dat

for session in startup ols; do
  for velta in "${binaries[@]}"; do
    cmd="$velta --script $here/sessions/$session.txt"
    "$velta" --script "$here/sessions/$session.txt" > check.out 2>&1 || { echo "$cmd failed:"; tail check.out; exit 1; }
    if command -v hyperfine > /dev/null; then
      hyperfine -N -w 5 -r "$runs" --export-json t.json "$cmd" > /dev/null 2>&1
      python3 -c 'import json,sys; r=json.load(open("t.json"))["results"][0]; print("%-8s median %6.2f ms  min %6.2f  max %6.2f  (%d runs)  %s" % (sys.argv[1], r["median"]*1e3, r["min"]*1e3, r["max"]*1e3, len(r["times"]), sys.argv[2]))' "$session" "$velta"
    else
      for i in $(seq "$runs"); do
        s=$EPOCHREALTIME; $cmd > /dev/null; e=$EPOCHREALTIME
        echo "($e - $s) * 1000" | bc -l
      done | sort -g | awk -v s="$session" -v b="$velta" '{ t[NR] = $1 } END {
        printf "%-8s median %6.2f ms  min %6.2f  max %6.2f  (%d runs)  %s\n", s, (NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2), t[1], t[NR], NR, b }'
    fi
  done
done
