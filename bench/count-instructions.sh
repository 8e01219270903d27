#!/bin/sh
# Counts the instructions of a benchmark's measured calls with callgrind,
# which gives the same count on every run (wall times on shared machines do
# not). Prints the instructions executed inside the named functions, per
# call of the first one.
#
#   bench/count-instructions.sh [build-dir] FILTER FUNCTION [FUNCTION...]
#   bench/count-instructions.sh build BM_IdleCycle 'ControlScreen::update' 'ControlScreen::draw'
set -eu
build=build
if [ -d "$1" ]; then build=$1; shift; fi
filter=$1; shift
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
toggles=""
for f in "$@"; do toggles="$toggles --toggle-collect=$f(*"; done
# shellcheck disable=SC2086
valgrind --tool=callgrind --callgrind-out-file="$out/cg" $toggles \
  "$build/bin/tirnel_bench" --benchmark_filter="^$filter\$" --benchmark_min_time=0.05 >/dev/null 2>&1
total=$(callgrind_annotate "$out/cg" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }')
# The calls of the first function: the counts on its callers' lines, which
# stand just above its own line (marked "*") in the caller tree.
calls=$(callgrind_annotate --inclusive=yes --tree=caller "$out/cg" 2>/dev/null | awk -v f="$1(" '
  /^ *$/ { n = 0; next }
  index($0, " < ") { match($0, /\(([0-9,]+)x\)/); c[n++] = substr($0, RSTART + 1, RLENGTH - 3); next }
  index($0, " * ") && index($0, f) { for (i = 0; i < n; i++) { gsub(",", "", c[i]); sum += c[i] } }
  { n = 0 }
  END { print sum }')
echo "$filter: $total instructions in $calls calls of $1: $((total / calls)) per call"
