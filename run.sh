#!/usr/bin/env bash
# Builds the program and its PC simulator and starts the simulator on the
# sample working directory: its window when a display is available,
# otherwise the demo script of sim/, whose sound and pictures it names.
set -euo pipefail
cd "$(dirname "$0")"
.ci/deps.sh native
build="${TIRNEL_BUILD_DIR:-build}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target tirnel tirnel-sim

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Opening the simulator's window on your working directory (kept in ~/.local/share/tirnel-sim/work,"
  echo "made from sample/ the first time). Esc or closing the window quits."
  exec "$build/bin/tirnel-sim" --window
fi

# No display: the demo, on a copy of sample/ with the demo's configuration
# (scenes on, so that fret 24 recalls a scene).
record="$PWD/$build/sim-demo"
work="$PWD/$build/sim-demo-work"
rm -rf "$record" "$work"
cp -r sample "$work"
cp sim/demo-config.xml "$work/config.xml"
echo "No display: playing the demo script sim/demo.script."
"$build/bin/tirnel-sim" --workdir "$work" --script sim/demo.script --record "$record"
echo
echo "The demo's sound:    $record/audio.wav (the synthesizer chip's stand-in)"
echo "                     $record/midi-out.wav (the MIDI output's synthesizer)"
echo "The demo's pictures: $(cd "$record" && ls ./*.png | sed "s|^\./|$record/|" | tr '\n' ' ')"
echo "What it sent:        $record/link.bin, $record/midi-out.bin; as MIDI files: $record/link.mid, $record/midi-out.mid"
echo "Console lines:       $record/console.log"
