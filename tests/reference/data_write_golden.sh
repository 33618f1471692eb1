#!/bin/sh
# Makes the expected files of the data writers (tests/reference/data_write_*.txt and
# *.qvf) with gfortran from data_write_golden.f90. The test suite needs no gfortran.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
gfortran -o "$tmp/golden" "$here/data_write_golden.f90"
(cd "$tmp" && ./golden)
cp "$tmp"/data_write_*.txt "$tmp"/data_write_*.qvf "$here/"
