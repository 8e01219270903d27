#!/usr/bin/env bash
# Builds the program and its PC simulator and starts the simulator on the
# sample working directory: its window when a display is available,
# otherwise the demo script of sim/, whose sound and pictures it names.
#
# The build's own output goes to a log in the build directory; the terminal
# shows one line a step, and the log's last lines when a step fails.
set -euo pipefail
cd "$(dirname "$0")"
build="${TIRNEL_BUILD_DIR:-build}"
case "$build" in
  /*) ;;
  *) build="$PWD/$build" ;;
esac
mkdir -p "$build"
log="$build/run-build.log"
: >"$log"

step() {
  local what=$1
  shift
  local start=$SECONDS
  printf '%s ... ' "$what"
  if "$@" >>"$log" 2>&1; then
    echo "done ($((SECONDS - start)) s)"
  else
    echo "failed"
    echo "The last lines of the log:"
    tail -n 30 "$log" | sed 's/^/  /'
    echo "The whole log: $log"
    exit 1
  fi
}

step "Installing missing Debian packages (none when all are there)" .ci/deps.sh native
step "Configuring the build in $build" cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
step "Building tirnel and tirnel-sim (the build's lines: $log)" \
  cmake --build "$build" -j"$(nproc)" --target tirnel tirnel-sim

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Opening the simulator's window on your working directory (kept in ~/.local/share/tirnel-sim/work,"
  echo "made from sample/ the first time). Esc or closing the window quits."
  exec "$build/bin/tirnel-sim" --window
fi

# No display: the demo, on a copy of sample/ with the demo's configuration
# (scenes on, so that fret 24 recalls a scene).
record="$build/sim-demo"
work="$build/sim-demo-work"
rm -rf "$record" "$work"
cp -r sample "$work"
cp sim/demo-config.xml "$work/config.xml"
echo "No display: playing the demo script sim/demo.script (about 12 s). The program's own console lines"
echo "go to $record/console.log; here, the simulator's lines:"
"$build/bin/tirnel-sim" --quiet --workdir "$work" --script sim/demo.script --record "$record"
echo
echo "The demo's sound:    $record/audio.wav (the synthesizer chip's stand-in)"
echo "                     $record/midi-out.wav (the MIDI output's synthesizer: strings 0 and 2 of scene 4)"
echo "What it sent:        $record/link.bin, $record/midi-out.bin; as MIDI files: $record/link.mid, $record/midi-out.mid"
echo "Console lines:       $record/console.log"
echo "The demo's pictures, in the order taken:"
# Each snapshot line of the script names its picture and, after '#', what it shows.
sed -n 's/^[[:space:]]*snapshot[[:space:]]\{1,\}\([^[:space:]#]\{1,\}\)[[:space:]]*#\{0,1\}[[:space:]]*\(.*\)$/\1\t\2/p' sim/demo.script |
  while IFS=$'\t' read -r name what; do
    printf '  %s\n      %s\n' "$record/$name.png" "$what"
  done
