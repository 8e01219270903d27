#!/usr/bin/env bash
# The board's package, made and checked:
#
#   .ci/check-package.sh [CROSS_BUILD_DIR [NATIVE_BUILD_DIR]]
#
# (defaults build-armhf and build, both configured as .ci/run configures
# them). It builds only what it needs in each, packs the cross-build with
# CPack, and checks
#   1. the file lists: the program package holds the program, its four bitmap
#      libraries and tinyxml2, nothing else; `cmake --install` installs the
#      same; the working-directory package holds sample/;
#   2. the libraries: every file is 32-bit ARM, the program finds its own
#      libraries relative to itself, and every library any file needs is in
#      the package or one of the runtimes the board's image provides (the
#      list below, named in the README), at a version the README names;
#   3. the loader, under qemu-arm, resolves each library from the unpacked
#      package or the runtimes, never from the build tree or the host;
#   4. without one of its bitmap libraries the program gives the loader's one
#      line and a non-zero status, and does not crash;
#   5. the installed program, started under qemu-arm from the unpacked
#      package in a staged root, passes its system check, starts the
#      renderer and both readers, builds its menus and runs its play loop
#      (the renderer flips between its frames), and is then stopped.
set -euo pipefail
cd "$(dirname "$0")/.."
cross=$(realpath -m "${1:-build-armhf}")
native=$(realpath -m "${2:-build}")
jobs=${JOBS:-$(nproc)}

# What the board's image must provide: the C and C++ runtimes, nothing more.
runtimes=(ld-linux-armhf.so.3 libc.so.6 libm.so.6 libstdc++.so.6 libgcc_s.so.1)
# Where the cross toolchain keeps its own copies (the ones the tests run on).
toolchain_lib=/usr/arm-linux-gnueabihf/lib
expected_program_files="usr/bin/tirnel
usr/lib/tirnel/Mainmenu.so
usr/lib/tirnel/Quickset.so
usr/lib/tirnel/Resource.so
usr/lib/tirnel/SpecialResource.so
usr/lib/tirnel/libtinyxml2.so.9"

fail() {
  echo "check-package: FAILED: $*" >&2
  exit 1
}
step() { echo "-- $*"; }

readelf=readelf
command -v arm-linux-gnueabihf-readelf >/dev/null 2>&1 && readelf=arm-linux-gnueabihf-readelf

# Either build directory may have been configured with or without tests (the
# README's commands configure the cross-build without); the native one is
# configured here when it has not been at all.
[ -f "$cross/CMakeCache.txt" ] || fail "$cross is not configured: configure the cross-build first (README: \"Putting it on the instrument\")"
if [ ! -f "$native/CMakeCache.txt" ]; then
  .ci/deps.sh native
  cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIRNEL_TESTS=OFF -DTIRNEL_BENCH=OFF >/dev/null
fi
cmake --build "$cross" -j"$jobs" --target tirnel display_stand_in
cmake --build "$native" -j"$jobs" --target tirnel-stage-root

work=$(mktemp -d "${TMPDIR:-/tmp}/tirnel-package.XXXXXX")
program_pid=""
cleanup() {
  if [ -n "$program_pid" ]; then kill -KILL "$program_pid" 2>/dev/null || true; fi
  if [ -n "${KEEP_WORK:-}" ]; then echo "kept: $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

# ---------------------------------------------------------------- 1. lists
step "packing $cross"
(cd "$cross" && cpack -G TGZ -B "$work/packages" >"$work/cpack.log") || { cat "$work/cpack.log"; fail "cpack"; }
program_package=$(ls "$work"/packages/tirnel-*-program.tar.gz)
workdir_package=$(ls "$work"/packages/tirnel-*-workdir.tar.gz)

files_of() { tar -tzf "$1" | grep -v '/$' | sed 's|^\./||' | LC_ALL=C sort; }

listed=$(files_of "$program_package")
if [ "$listed" != "$expected_program_files" ]; then
  diff <(echo "$expected_program_files") <(echo "$listed") >&2 || true
  fail "$(basename "$program_package") holds other files than the program's (above: - expected, + found)"
fi
step "$(basename "$program_package"): $(echo "$listed" | tr '\n' ' ')"

cmake --install "$cross" --prefix "$work/install/usr" >/dev/null
installed=$(cd "$work/install" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$installed" = "$expected_program_files" ] || fail "cmake --install installed: $(echo "$installed" | tr '\n' ' ')"

# The working directory is installed where there is none, and an existing
# one is left exactly as it is.
cmake --install "$cross" --prefix "$work/install/usr" --component workdir >/dev/null
[ -f "$work/install/usr/ap/presets/[default].mz" ] || fail "--component workdir installed no working directory"
rm -rf "$work/install/usr/ap" && mkdir -p "$work/install/usr/ap/presets" && echo mine >"$work/install/usr/ap/presets/chorus.mz"
cmake --install "$cross" --prefix "$work/install/usr" --component workdir >/dev/null
[ "$(cd "$work/install/usr/ap" && find . -type f)" = "./presets/chorus.mz" ] && [ "$(cat "$work/install/usr/ap/presets/chorus.mz")" = mine ] ||
  fail "--component workdir wrote into an existing working directory"
rm -rf "$work/install/usr/ap"

sample_files=$(cd sample && find . -type f | sed 's|^\./|usr/ap/|' | LC_ALL=C sort)
[ "$(files_of "$workdir_package")" = "$sample_files" ] ||
  fail "$(basename "$workdir_package") is not sample/ at usr/ap: $(files_of "$workdir_package" | tr '\n' ' ')"
step "$(basename "$workdir_package"): sample/ at usr/ap"

# ------------------------------------------------------------ 2. libraries
unpacked=$work/unpacked
mkdir -p "$unpacked"
tar -xzf "$program_package" -C "$unpacked"
packaged_names=$(echo "$expected_program_files" | xargs -n1 basename)
for file in $expected_program_files; do
  header=$("$readelf" -h "$unpacked/$file")
  grep -q 'Class:.*ELF32' <<<"$header" && grep -q 'Machine:.*ARM' <<<"$header" || fail "$file is not a 32-bit ARM file"
  dynamic=$("$readelf" -d "$unpacked/$file")
  for needed in $(sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' <<<"$dynamic"); do
    grep -qxF "$needed" <<<"$packaged_names" && continue
    printf '%s\n' "${runtimes[@]}" | grep -qxF "$needed" && continue
    fail "$file needs $needed, which is neither in the package nor one of the board's runtimes (${runtimes[*]})"
  done
  runpath=$(sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p; s/.*(RPATH).*\[\(.*\)\]/\1/p' <<<"$dynamic")
  if [ "$file" = usr/bin/tirnel ]; then
    [ "$runpath" = '$ORIGIN/../lib/tirnel' ] || fail "the program's run path is \"$runpath\", not \$ORIGIN/../lib/tirnel"
  else
    [ -z "$runpath" ] || fail "$file has a run path of its own: $runpath"
  fi
done
# The newest symbol versions the files ask of the runtimes: the README names
# them as what the board's image must have.
for family in GLIBC GLIBCXX CXXABI GCC; do
  newest=$(for file in $expected_program_files; do "$readelf" -V "$unpacked/$file"; done |
           { grep -o "Name: ${family}_[0-9.]*" || true; } | sed 's/Name: //' | sort -V | tail -n 1)
  [ -n "$newest" ] || continue
  grep -qF "$newest" README.md || fail "the package needs $newest; README.md does not name it"
  step "needs at most $newest of the runtimes (README.md names it)"
done

# ----------------------------------------------------------- the staged root
# The simulator's root (stand-ins of the board's system programs, /tmp, /dev,
# the working directory /usr/ap), the package unpacked into it as onto the
# board, and the runtimes as the board's image has them. qemu-arm -L
# takes it for "/": a path the program opens is looked up there first.
stage=$work/root
"$native/bin/tirnel-stage-root" "$stage"
tar -xzf "$program_package" -C "$stage"
# The loader is the one of the runtimes; it looks for libraries first in the
# multiarch directory, so the runtimes stand there (a host's ARM library at
# the same place would otherwise be taken first).
mkdir -p "$stage/lib/arm-linux-gnueabihf" "$stage/etc" "$stage/bin"
for runtime in "${runtimes[@]}"; do cp -L "$toolchain_lib/$runtime" "$stage/lib/arm-linux-gnueabihf/"; done
ln -s arm-linux-gnueabihf/ld-linux-armhf.so.3 "$stage/lib/ld-linux-armhf.so.3"
# No loader cache: the host's (which names the host's ARM libraries) must not
# be read in its place.
: >"$stage/etc/ld.so.cache"

# run_program OUT ERR [QEMU_OPTION...] [-- ARGUMENT...]: the installed
# program under qemu-arm in the staged root. It takes the place of the shell
# that runs it: call it in a subshell, or in the background, where $! is then
# qemu-arm itself.
run_program() {
  local out=$1 err=$2
  shift 2
  local options=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do options+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  exec env -i PATH="$stage/usr/bin:$stage/bin:/usr/bin:/bin" \
    qemu-arm -L "$stage" "${options[@]}" "$stage/usr/bin/tirnel" "$@" >"$out" 2>"$err"
}

# ------------------------------------------------------- 3. where from
step "libraries as the loader finds them in the unpacked package"
status=0
(run_program "$work/ldd.out" "$work/ldd.err" -E LD_TRACE_LOADED_OBJECTS=1) || status=$?
[ "$status" -eq 0 ] || { cat "$work/ldd.out" "$work/ldd.err" >&2; fail "the loader could not list the program's libraries"; }
resolved=()
while read -r name arrow path _; do
  [ "$arrow" = "=>" ] || continue
  [ "$path" != "not" ] || fail "$name: not found"
  case "$path" in "$stage"/*) path=$(realpath -m "$path") ;; esac
  case "$path" in
    "$stage"/usr/lib/tirnel/*) ;;                            # from the package, through $ORIGIN
    /lib/*) [ -e "$stage$path" ] || fail "$name came from the host's $path" ;;  # a runtime in the staged root
    *) fail "$name came from $path, outside the unpacked package and the runtimes" ;;
  esac
  echo "   $name => ${path#"$stage"}"
  resolved+=("$name => ${path#"$stage"}")
done <"$work/ldd.out"
for library in Resource.so SpecialResource.so Mainmenu.so Quickset.so libtinyxml2.so.9; do
  printf '%s\n' "${resolved[@]}" | grep -qxF "$library => /usr/lib/tirnel/$library" ||
    fail "$library was not taken from the package"
done

# The tree `cmake --install` made, moved elsewhere: its program still takes
# its libraries from beside itself.
mv "$work/install" "$work/moved"
resolved_moved=$(env -i qemu-arm -L "$stage" -E LD_TRACE_LOADED_OBJECTS=1 "$work/moved/usr/bin/tirnel")
for library in Resource.so SpecialResource.so Mainmenu.so Quickset.so libtinyxml2.so.9; do
  grep -q "^[[:space:]]*$library => $work/moved/usr/bin/../lib/tirnel/$library " <<<"$resolved_moved" ||
    fail "moved elsewhere, the installed program did not take $library from beside itself"
done
step "the installed tree moved elsewhere finds its libraries beside itself"

# --------------------------------------------------- 4. a library missing
step "without Quickset.so"
mv "$stage/usr/lib/tirnel/Quickset.so" "$work/Quickset.so"
status=0
(run_program "$work/missing.out" "$work/missing.err") || status=$?
mv "$work/Quickset.so" "$stage/usr/lib/tirnel/Quickset.so"
cat "$work/missing.err"
[ "$status" -ne 0 ] && [ "$status" -lt 128 ] || fail "status $status (a crash, or no failure)"
[ "$(wc -l <"$work/missing.err")" -eq 1 ] && grep -q 'Quickset.so: cannot open shared object file' "$work/missing.err" ||
  fail "not the loader's one line about Quickset.so"
[ ! -s "$work/missing.out" ] || fail "the program started: $(cat "$work/missing.out")"

# ------------------------------------------------------------- 5. started
# What the board's devices and shell give, stood in for inside the root:
# the readers' event devices are FIFOs this script holds open (so their
# opens return and the readers wait for events); the serial ports plain
# files that keep what the program sends; the frame buffer a plain file of
# one picture, and the physical memory a sparse file as large as the
# addresses the program maps (its registers and display memory), with the
# display's stand-ins preloaded (tests/preload/DisplayStandIn.cpp: the frame
# buffer's ioctls, a 2-D engine that finishes at once). Nothing of the
# host's devices is reached. The shell the program starts is the host's; on
# its PATH, stand-ins answer for the board's ps (the power-key service is
# running), mount, sync and reboot. Its redirections name the host's /tmp,
# so the system check's scratch files /tmp/systest and /tmp/sysinfo are
# written there, as the program writes them on the board.
for device in event2 event3 keyboard144 nastech_ts; do mkfifo "$stage/dev/$device"; done
exec 5<>"$stage/dev/event2" 6<>"$stage/dev/event3" 7<>"$stage/dev/keyboard144" 8<>"$stage/dev/nastech_ts"
: >"$stage/dev/ttyS1"
: >"$stage/dev/ttyS2"
truncate -s $((800 * 600 * 4)) "$stage/dev/fb0"
truncate -s $((0x54000000)) "$stage/dev/mem"
printf '%s\n' '#!/bin/sh' "# Stand-in of the board's process list: the power-key service runs." \
  'echo "  PID USER       VSZ STAT COMMAND"' 'echo "  612 root      1500 S    /usr/bin/power_key"' >"$stage/bin/ps"
for command in mount sync reboot; do
  printf '%s\n' '#!/bin/sh' "# Stand-in of the board's $command: logged, not run." \
    "echo \"$command \$*\" >>\"$work/shell.log\"" >"$stage/bin/$command"
done
chmod 755 "$stage/bin/ps" "$stage/bin/mount" "$stage/bin/sync" "$stage/bin/reboot"
cp "$cross/stand-ins/libdisplay_stand_in.so" "$work/display_stand_in.so"
for device in fb0 mem ttyS1 ttyS2; do [ -f "$stage/dev/$device" ] || fail "no stand-in at /dev/$device"; done

step "the installed program started under qemu-arm"
# The working directory is named by its path on this machine: files the
# program creates there (config.xml, written atomically) are made at the
# path as given, since qemu-arm looks only for existing files in the root.
run_program "$work/run.out" "$work/run.err" -E LD_PRELOAD="$work/display_stand_in.so" -- "$stage/usr/ap" &
program_pid=$!

# Waits up to $2 seconds for $1 on the program's standard output (the
# renderer's and the readers' threads write their lines while the main
# thread may be in the middle of one).
wait_for_line() {
  local deadline=$(( $(date +%s) + $2 ))
  until grep -qF "$1" "$work/run.out"; do
    kill -0 "$program_pid" 2>/dev/null || { cat "$work/run.out" "$work/run.err" >&2; fail "the program ended before \"$1\""; }
    [ "$(date +%s)" -lt "$deadline" ] || { cat "$work/run.out" "$work/run.err" >&2; fail "no \"$1\" within $2 s"; }
    sleep 0.2
  done
}
for line in "Working directory: $stage/usr/ap" "Graphics started." "Touch panel started." "Neck started."; do
  wait_for_line "$line" 120
done
sed "s|$stage||; s/^/   /" "$work/run.out"

# The play loop hands the renderer a picture and a flip each cycle; the
# renderer flips by selecting the other frame in the LCD controller's
# register (0x3600: frame A, 0x3604: frame B). Both values seen there mean
# the loop runs.
frame_select() { od -An -tx4 -j $((0x08004000 + 0x54)) -N4 "$stage/dev/mem" | tr -d ' '; }
seen=""
deadline=$(( $(date +%s) + 60 ))
until [[ "$seen" == *00003600* && "$seen" == *00003604* ]]; do
  kill -0 "$program_pid" 2>/dev/null || { cat "$work/run.err" >&2; fail "the program ended"; }
  [ "$(date +%s)" -lt "$deadline" ] || fail "the renderer did not flip between both frames within 60 s (seen:$seen)"
  seen+=" $(frame_select)"
  sleep 0.1
done
step "the play loop runs: the renderer flips between both frames"
[ -s "$stage/dev/ttyS1" ] || fail "nothing was sent to the synthesizer chip"
step "$(stat -c %s "$stage/dev/ttyS1") bytes sent to the synthesizer chip"

kill -TERM "$program_pid"
status=0
wait "$program_pid" || status=$?
program_pid=""
[ "$status" -eq 143 ] || { cat "$work/run.err" >&2; fail "stopped with SIGTERM, the program ended with status $status"; }
step "stopped (status $status); its standard error:"
sed "s|$stage||; s/^/   /" "$work/run.err"
echo "check-package: passed"
