#!/usr/bin/env bash
# Menus and play, interleaved for several minutes (five unless --minutes N):
# whether the simulator's memory stays flat over an evening's use. Each
# round recalls a scene from the neck (its preset loaded), strums chords for
# ten seconds, opens the menus with the menu gesture, loads a preset from
# the quick-set list, saves over a preset and loads another on the presets
# screen, opens and leaves the keyboard, visits every screen of the main
# menu (with the voice editor, the control assignments and the MIDI control
# editor behind the synth screen, and the equaliser behind the mixer), and
# closes the menus again. The player is left-handed (sim/tour-config.xml's
# choice), so the menus are not turned and each tap's X Y are the screen's
# own coordinates, as in sim/tour.script.
#
# The closing line gives the peak memory (the process's largest resident
# set); run it at two lengths and compare. With SOAK_SNAPSHOTS=DIR set, the
# panel is pictured after every tap and the run's record is copied to DIR,
# to see where a tap landed when a screen moves.
#
#   sim/soak.sh [BUILD_DIR] [--minutes N]
set -euo pipefail
cd "$(dirname "$0")/.."
build="build"
minutes=5
while [ $# -gt 0 ]; do
  case "$1" in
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
# The demo's scenes (fret 24 of string S recalls scene S), left-handed.
sed 's/<left_handed on="0"\/>/<left_handed on="1"\/>/' sim/demo-config.xml > "$dir/work/config.xml"
grep -q '<left_handed on="1"/>' "$dir/work/config.xml" || { echo "sim/demo-config.xml: no left_handed line"; exit 1; }

# One round for scene $1; its length in milliseconds is added to `length`.
length=0
tap_ms=500  # a tap holds 100 ms and gives the program 400 ms to answer
round() {
  local scene="$1" i s
  echo "# round: scene $scene, strums, every menu screen"
  echo "fret $scene 24"; echo "sync"; echo "fret $scene 0"; echo "sync"
  local chords=("0 0 1 2 2 0" "0 1 0 2 3 0" "3 0 0 0 2 3" "0 1 2 2 0 0")
  for i in $(seq 0 19); do
    read -r -a frets <<< "${chords[$((i % 4))]}"
    for s in 0 1 2 3 4 5; do echo "fret $s ${frets[$s]}"; done
    for s in 5 4 3 2 1 0; do echo "touch 0 675 $((536 - 96 * s))"; echo "wait 30"; done
    echo "lift 0"
    echo "wait 320"
  done
  for s in 0 1 2 3 4 5; do echo "fret $s 0"; done
  echo "sync"
  length=$((length + 20 * 500))
  echo "menu"; echo "wait 600"; echo "sync"
  length=$((length + 600))
  # Taps: "X Y  what", one a line.
  local taps=(
    "341 136  quick-set: drive"   "300 520  quick-set: LOAD"     "660 397  ADVANCED"
    "135 245  PRESETS"            "415 105  chorus"              "400 550  SAVE"
    "200 540  OK: overwrite"      "685 105  drive"               "41 540   LOAD"
    "240 550  SAVE AS: keyboard"  "760 443  ESC"                 "710 550  BACK"
    "310 245  SCENES"             "625 550  CLOSE"               "224 549  SYSTEM"
    "625 550  CLOSE"              "485 245  SYNTH/MIDI"          "240 98   voice editor"
    "362 550  + options"          "355 548  - options"           "625 550  CLOSE"
    "125 550  MIDI CONTROL"       "78 550   NEW"                 "575 550  CLOSE"
    "700 550  BACK"               "625 550  CLOSE"               "660 245  BIT CRUSHER"
    "625 550  CLOSE"              "780 250  page 2"              "135 245  COMPRESSION"
    "625 550  CLOSE"              "310 245  DISTORTION"          "625 550  CLOSE"
    "485 245  MODULATION"         "625 550  CLOSE"               "660 245  DELAY"
    "625 550  CLOSE"              "780 250  page 3"              "490 245  REVERB"
    "625 550  CLOSE"              "664 245  MIXER/EQ"            "374 550  EQ"
    "240 550  MIXER"              "625 550  CLOSE"               "20 250   page 2"
    "20 250   page 1"             "551 540  main menu CLOSE"     "650 530  quick-set CLOSE"
  )
  local t n=0
  for t in "${taps[@]}"; do
    read -r x y what <<< "$t"
    echo "tap $x $y  # $what"
    [ -z "${SOAK_SNAPSHOTS:-}" ] || echo "snapshot r${scene}-$(printf %02d $n)"
    n=$((n + 1))
    length=$((length + tap_ms))
  done
  echo "sync"
}

{
  echo "wait 300"
  rounds=0
  while [ "$length" -lt $((minutes * 60000)) ]; do
    round $((rounds % 5))
    rounds=$((rounds + 1))
  done
} > "$dir/soak.script"
echo "soak: $rounds rounds, about $((length / 1000)) s scripted"
"$sim" --workdir "$dir/work" --script "$dir/soak.script" --record "$dir/record" --no-window > "$dir/out" 2>&1 \
  || { tail "$dir/out"; exit 1; }
grep "^sim: script done" "$dir/out"
sed -n 's/^sim: script done after \([0-9.]*\) s.*peak memory \([0-9.]*\) MB.*/peak memory \2 MB after \1 s/p' "$dir/out"
[ -z "${SOAK_SNAPSHOTS:-}" ] || { rm -rf "$SOAK_SNAPSHOTS"; cp -r "$dir/record" "$SOAK_SNAPSHOTS"; cp "$dir/out" "$SOAK_SNAPSHOTS/out"; }
