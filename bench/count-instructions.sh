#!/bin/sh
# Counts the instructions of a benchmark's measured calls with callgrind,
# which gives the same count on every run (wall times on shared machines do
# not). Prints the instructions executed inside the named functions (callees
# included), per call of the first one.
#
#   bench/count-instructions.sh [build-dir] BENCHMARK FUNCTION [FUNCTION...]
#   bench/count-instructions.sh build BM_IdleCycle ControlScreen::update ControlScreen::draw
set -eu
build=build
if [ -d "$1" ]; then build=$1; shift; fi
filter=$1; shift
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/cg" \
  "$build/bin/tirnel_bench" --benchmark_filter="^$filter\$" --benchmark_min_time=0.05 >/dev/null 2>&1
callgrind_annotate --inclusive=yes --tree=caller "$out/cg" 2>/dev/null >"$out/tree"
# For a function (not one of the compiler's partial clones): its inclusive
# count, on its line marked "*", and its calls, on its callers' lines above.
measure() {
  awk -v f=":$1(" '
    /^ *$/ { n = 0; next }
    index($0, " < ") { match($0, /\(([0-9,]+)x\)/); c[n++] = substr($0, RSTART + 1, RLENGTH - 3); next }
    index($0, " * ") && index($0, f) && !index($0, "[clone") && !found {
      found = 1  # callgrind may list a function a second time under another path
      s = $1; gsub(",", "", s); total = s
      for (i = 0; i < n; i++) { gsub(",", "", c[i]); calls += c[i] }
    }
    { n = 0 }
    END { print total + 0, calls + 0 }' "$out/tree"
}
first=$1
total=0
for f in "$@"; do
  set -- $(measure "$f")
  total=$((total + $1))
  if [ "$f" = "$first" ]; then calls=$2; fi
done
echo "$filter: $total instructions in $calls calls of $first: $((total / calls)) per call"
