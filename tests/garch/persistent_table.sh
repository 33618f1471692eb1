#!/bin/sh
# The whole table of GARCH-M estimation on the persistent series: every case of
# tests/reference/garch_persistent.txt, the standard and the stochastic model, against
# the reference maxima. Writes persistent_table.txt beside this script.
# Run from the source tree after a build:  tests/garch/persistent_table.sh [build-dir]
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
VELTA_GARCH_TABLE="$here/persistent_table.txt" "$build/velta_tests" --gtest_also_run_disabled_tests \
    --gtest_filter=GarchPersistent.DISABLED_Table
