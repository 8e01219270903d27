#!/usr/bin/env bash
# Measures the CPU time and the peak memory the simulator takes for a
# scripted run of strums (one minute unless --minutes N): six strings with
# three voices each (the [default] preset with every voice tripled), struck
# one after the other twice a second with a new chord each time, decoded and
# synthesized by the chip's stand-in. With --window it also draws its window
# at the display's refresh rate (under Xvfb when there is no display). It
# also counts the recorded samples at full scale (clipped).
#
#   sim/bench-strum.sh [BUILD_DIR] [--window] [--minutes N]
set -euo pipefail
cd "$(dirname "$0")/.."
build="build"
window=""
minutes=1
while [ $# -gt 0 ]; do
  case "$1" in
    --window) window=--window ;;
    --minutes) minutes="$2"; shift ;;
    *) build="$1" ;;
  esac
  shift
done
sim="$build/bin/tirnel-sim"
[ -x "$sim" ] || { echo "build $sim first (cmake --build $build --target tirnel-sim)"; exit 1; }

dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cp -r sample "$dir/work"
cp sim/demo-config.xml "$dir/work/config.xml"
# Every voice three times: 18 voices on channels 0..18 (both link ports).
awk '/<voice /{print; print; print; next} {print}' "sample/presets/[default].mz" > "$dir/work/presets/[default].mz"

{
  echo "# scene 0: [default] with the strings shown"
  echo "fret 0 24"; echo "sync"; echo "fret 0 0"; echo "sync"
  chords=("0 0 1 2 2 0" "0 1 0 2 3 0" "3 0 0 0 2 3" "0 1 2 2 0 0")
  for i in $(seq 0 $((120 * minutes - 1))); do
    read -r -a frets <<< "${chords[$((i % 4))]}"
    for s in 0 1 2 3 4 5; do echo "fret $s ${frets[$s]}"; done
    for s in 5 4 3 2 1 0; do echo "touch 0 675 $((536 - 96 * s))"; echo "wait 30"; done
    echo "lift 0"
    echo "wait 320"
  done
} > "$dir/strum.script"

args=(--workdir "$dir/work" --script "$dir/strum.script" --record "$dir/record" --no-window)
runner=()
if [ "$window" = "--window" ]; then
  args[-1]=--window
  if [ -z "${DISPLAY:-}" ]; then runner=(xvfb-run -a); fi
fi
"${runner[@]}" "$sim" "${args[@]}" > "$dir/out" 2>&1 || { tail "$dir/out"; exit 1; }
grep "^sim: script done" "$dir/out"
echo "link bytes: $(stat -c %s "$dir/record/link.bin"), audio frames: $(( ($(stat -c %s "$dir/record/audio.wav") - 44) / 4 ))"
python3 - "$dir/record/audio.wav" <<'PY'
import array, sys
with open(sys.argv[1], "rb") as f:
    f.seek(44)
    samples = array.array("h", f.read())
clipped = sum(1 for s in samples if s >= 32767 or s <= -32767)
print(f"samples at full scale: {clipped} of {len(samples)}; peak {max(map(abs, samples)) / 32767:.3f} of full scale")
PY
