#!/usr/bin/env bash
# Renews the demo's pinned bytes (sim/tests/expected/demo-*.bin), which
# sim/tests/demo_bytes_test.cpp compares with what sim/demo.script sends.
# Only for an intended change of what the instrument sends: the commit that
# renews them says why the bytes changed.
#
#   sim/tests/renew-demo-bytes.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"
sim="$build/bin/tirnel-sim"
[ -x "$sim" ] || { echo "build $sim first (cmake --build $build --target tirnel-sim)"; exit 1; }
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cp -r sample "$dir/work"
cp sim/demo-config.xml "$dir/work/config.xml"
"$sim" --no-window --workdir "$dir/work" --script sim/demo.script --record "$dir/record" > "$dir/out" 2>&1 \
  || { tail "$dir/out"; exit 1; }
for name in link midi-out; do
  cp "$dir/record/$name.bin" "sim/tests/expected/demo-$name.bin"
  echo "sim/tests/expected/demo-$name.bin: $(stat -c %s "sim/tests/expected/demo-$name.bin") bytes"
done
