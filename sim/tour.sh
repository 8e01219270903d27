#!/usr/bin/env bash
# Takes the tour of every menu screen (sim/tour.script) and puts the
# pictures the README shows in place: every docs/NAME.png that README.md
# names and the tour has a snapshot NAME of.
#
#   sim/tour.sh [BUILD_DIR] [PICTURES_DIR]     (defaults: build, docs)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
pictures="${2:-docs}"
sim="$build/bin/tirnel-sim"
[ -x "$sim" ] || { echo "build $sim first (cmake --build $build --target tirnel-sim)"; exit 1; }

dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cp -r sample "$dir/work"
cp sim/tour-config.xml "$dir/work/config.xml"
"$sim" --workdir "$dir/work" --script sim/tour.script --record "$dir/record" --no-window > "$dir/out" 2>&1 ||
  { tail "$dir/out"; exit 1; }

mkdir -p "$pictures"
copied=0
for name in $(grep -o 'docs/[A-Za-z0-9_.-]*\.png' README.md | sed 's|^docs/||' | sort -u); do
  if [ -f "$dir/record/$name" ]; then
    cp "$dir/record/$name" "$pictures/$name"
    echo "$pictures/$name"
    copied=$((copied + 1))
  fi
done
echo "$copied pictures from the tour; every snapshot: $(cd "$dir/record" && ls ./*.png | sed 's|^\./||' | tr '\n' ' ')"
