#!/usr/bin/env bash
# Runs CTest in a build directory with a temporary folder of its own
# (TMPDIR), then says what the tests left there and fails if they left
# anything: every test removes what it made, however its process ended.
#
#   tests/run-suite.sh BUILD_DIR [CTEST_OPTION...]
set -uo pipefail
build=$1
shift
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tirnel-suite.XXXXXX") || exit 1
TMPDIR="$tmp" ctest --test-dir "$build" "$@"
status=$?
left=$(cd "$tmp" && ls -A)
if [ -n "$left" ]; then
  echo "The tests left these behind in their temporary folder:"
  (cd "$tmp" && ls -Ad -- * .[!.]* 2>/dev/null | sed 's/^/  /')
  [ "$status" -eq 0 ] && status=1
fi
rm -rf "$tmp"
exit "$status"
