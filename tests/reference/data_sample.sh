#!/bin/sh
# Makes the sample data file docs/examples/denmark.dat and the expected output file of
# the session docs/examples/first-session.txt (data_first_session.out here) from the
# data in R's urca package, written and read back by gfortran. Needs Rscript with
# urca (Debian: r-cran-urca) and gfortran; the test suite needs neither.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$(dirname "$here")")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
Rscript "$here/data_denmark.R" > "$tmp/denmark.txt"
gfortran -o "$tmp/data_sample" "$here/data_sample.f90"
(cd "$tmp" && ./data_sample)
cp "$tmp/denmark.dat" "$repo/docs/examples/denmark.dat"
cp "$tmp/first-session.out" "$here/data_first_session.out"
