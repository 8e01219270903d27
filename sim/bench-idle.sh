#!/usr/bin/env bash
# Measures what the simulator costs while nobody plays, and how far a thrown
# ball travels:
#   - the CPU share of the whole process with the menus open and untouched,
#     and in play mode untouched: the difference between a run that waits
#     22 s and one that waits 2 s, so that start-up (two soundfont loads)
#     drops out;
#   - the ball's travel in the second after a scripted throw (ball shown,
#     travel on, strings hidden): the path through ten pictures 100 ms
#     apart, from the middle of the glow's brightest part.
#
#   sim/bench-idle.sh [BUILD_DIR] [--window]
set -euo pipefail
cd "$(dirname "$0")/.."
build="build"
window=--no-window
while [ $# -gt 0 ]; do
  case "$1" in
    --window) window=--window ;;
    *) build="$1" ;;
  esac
  shift
done
sim="$build/bin/tirnel-sim"
[ -x "$sim" ] || { echo "build $sim first (cmake --build $build --target tirnel-sim)"; exit 1; }
runner=()
if [ "$window" = "--window" ] && [ -z "${DISPLAY:-}" ]; then runner=(xvfb-run -a); fi

dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cp -r sample "$dir/work"

# CPU seconds (user + system) of a run of SCRIPT_TEXT.
cpu_of() {
  printf '%b' "$1" > "$dir/s.script"
  rm -rf "$dir/record"
  "${runner[@]}" "$sim" --workdir "$dir/work" --script "$dir/s.script" --record "$dir/record" "$window" \
    > "$dir/out" 2>&1 || { tail "$dir/out"; exit 1; }
  sed -n 's/.*CPU time \([0-9.]*\) s user + \([0-9.]*\) s system.*/\1 \2/p' "$dir/out" | awk '{print $1 + $2}'
}

share() {  # name, script before the wait
  local short long
  short=$(cpu_of "$2wait 2000\n")
  long=$(cpu_of "$2wait 22000\n")
  awk -v n="$1" -v s="$short" -v l="$long" 'BEGIN { printf "%s: %.2f s of CPU in 20 s, %.1f %% of one core\n", n, l - s, (l - s) / 20 * 100 }'
}

share "menus open, untouched" "wait 500\nmenu\nwait 1000\n"
share "play mode, untouched" "wait 1500\n"

cat > "$dir/work/config.xml" <<'XML'
<?xml version="1.0"?>
<config>
    <ball_travel on="1"/>
    <scene_enabled on="1"/>
    <scene_0 preset="[default]" volume="100" ball_mode="1" string_mode="0" ball_travel="1" sustain_mode="0" ringing_mode="0" tap_mode="0"/>
</config>
XML
{
  echo "wait 300"; echo "fret 0 24"; echo "wait 300"; echo "fret 0 0"; echo "wait 300"
  # From (275, 300) down and to the right in five quick drags, let go at once.
  echo "touch 0 275 300"; echo "wait 50"
  for k in 1 2 3 4 5; do echo "touch 0 $((275 + 20 * k)) $((300 + 20 * k))"; echo "wait 10"; done
  echo "lift 0"
  for k in 0 1 2 3 4 5 6 7 8 9 10; do echo "snapshot ball-$k"; echo "wait 100"; done
} > "$dir/throw.script"
rm -rf "$dir/record"
"$sim" --workdir "$dir/work" --script "$dir/throw.script" --record "$dir/record" --no-window > "$dir/out" 2>&1 \
  || { tail "$dir/out"; exit 1; }
python3 - "$dir/record" <<'PY'
import math, struct, sys, zlib

def rgb_rows(path):
    data = open(path, "rb").read()
    pos, idat, width, height, ctype = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    bpp = {2: 3, 6: 4}[ctype]
    raw, stride, prev, rows = zlib.decompress(idat), width * bpp, None, []
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        prev = prev or bytearray(stride)
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([sum(line[x * bpp:x * bpp + 3]) for x in range(width)])
        prev = line
    return rows

def middle(rows):
    most = max(max(r) for r in rows)
    pts = [(x, y) for y, r in enumerate(rows) for x, v in enumerate(r) if v == most]
    return sum(p[0] for p in pts) / len(pts), sum(p[1] for p in pts) / len(pts)

spots = [middle(rgb_rows(f"{sys.argv[1]}/ball-{k}.png")) for k in range(11)]
path = sum(math.dist(a, b) for a, b in zip(spots, spots[1:]))
print(f"ball after a throw: {path:.0f} pixels of travel in the second after it "
      f"(from ({spots[0][0]:.0f}, {spots[0][1]:.0f}) to ({spots[-1][0]:.0f}, {spots[-1][1]:.0f}))")
PY
