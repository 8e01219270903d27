#!/usr/bin/env bash
# Measures the latency of the simulator's live MIDI (tirnel-sim --jack):
# from the program's write of a message on its port to the message's event
# in the JACK period, on a JACK server of its own (jackd2's dummy backend,
# 48 kHz), for a few period sizes. It runs the latency test of
# sim/tests/jack_test.cpp, which writes each message as the program does
# (one write() on the port's pseudo-terminal) through the simulator's own
# port end and JACK client, and reads the port with a JACK client of its own.
#
#   sim/bench-jack.sh [BUILD_DIR] [--messages N] [PERIOD...]
set -euo pipefail
cd "$(dirname "$0")/.."
build="build"
messages=1000
periods=()
while [ $# -gt 0 ]; do
  case "$1" in
    --messages) messages="$2"; shift ;;
    [0-9]*) periods+=("$1") ;;
    *) build="$1" ;;
  esac
  shift
done
[ ${#periods[@]} -gt 0 ] || periods=(64 256 1024)
test="$build/bin/sim_jack_test"
[ -x "$test" ] || { echo "build $test first (cmake --build $build --target sim_jack_test)"; exit 1; }
command -v jackd >/dev/null 2>&1 || { echo "jackd is not installed (.ci/deps.sh installs jackd2)"; exit 1; }
for period in "${periods[@]}"; do
  # The figures whether or not the test's own bounds held.
  out=$(TIRNEL_JACK_PERIOD="$period" TIRNEL_JACK_MESSAGES="$messages" "$test" --gtest_filter='JackLatency.*' 2>&1 || true)
  grep '^JACK latency' <<<"$out" || { echo "$out"; echo "no measurement at a period of $period frames"; exit 1; }
done
