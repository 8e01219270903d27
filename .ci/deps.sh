#!/usr/bin/env bash
# Installs the Debian packages a build needs, and nothing when they are all
# there already. Groups: native (build and test on this machine), cross
# (armhf cross-build run under qemu), fuzz (clang's libFuzzer).
set -euo pipefail

# The window kit's fonts and the menus' bitmaps are drawn on the build machine
# (FreeType, cairo, DejaVu); the simulator plays through FluidSynth and SDL2
# with a General MIDI soundfont; window tests run under Xvfb. Its live MIDI
# links JACK's library from jackd2 (not JACK 1's libjack-dev, which
# libfluidsynth-dev would otherwise bring: installing these replaces it), and
# its tests start a jackd2 server of their own on the dummy backend.
native=(cmake make g++ pkg-config libgtest-dev libgmock-dev googletest libbenchmark-dev libtinyxml2-dev libpng-dev libxml2-utils
        libfreetype-dev fonts-dejavu-core libcairo2-dev libfluidsynth-dev timgm6mb-soundfont libsdl2-dev libasound2-dev xvfb xauth valgrind
        jackd2 libjack-jackd2-dev)
cross=(crossbuild-essential-armhf qemu-user libtinyxml2-dev:armhf libpng-dev:armhf)
fuzz=(clang-14 libclang-rt-14-dev)

wanted=()
for group in "${@:-native}"; do
  case "$group" in
    native) wanted+=("${native[@]}") ;;
    cross) wanted+=("${cross[@]}") ;;
    fuzz) wanted+=("${fuzz[@]}") ;;
    *) echo "unknown package group: $group" >&2; exit 2 ;;
  esac
done

# A name without an architecture means the machine's own (or one for all):
# with the armhf libraries installed beside it, dpkg lists both.
native_arch=$(dpkg --print-architecture)
missing=()
for pkg in "${wanted[@]}"; do
  case "$pkg" in
    *:*) arch=${pkg#*:} ;;
    *) arch="$native_arch|all" ;;
  esac
  dpkg-query -W -f='${Architecture} ${Status}\n' "$pkg" 2>/dev/null | grep -qE "^($arch) install ok installed\$" ||
    missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if printf '%s\n' "${missing[@]}" | grep -q ':armhf$' && ! dpkg --print-foreign-architectures | grep -qx armhf; then
  dpkg --add-architecture armhf
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
