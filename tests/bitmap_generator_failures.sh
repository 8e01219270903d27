#!/bin/sh
# The bitmap generator stops the build: whatever it cannot write, and a table
# row of a style it does not know, it says in exactly one line (naming the
# file, or the table's line) and it ends with status 1.
#
# Usage: bitmap_generator_failures.sh GENERATOR
set -u
generator=$1
case $generator in /*) ;; *) generator=$PWD/$generator ;; esac
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

# Solid rows: tiny PNGs, but a library source of a few kilobytes.
printf '%s\n' 'bmA      Resource  60  4  cap  ""' 'bmB[0]   Resource   4  2  cap  ""' > good.table
printf '%s\n' '# a comment' 'bmA  Resource  60  4  cap  ""' 'bmZ  Resource   4  2  bogus  ""' > bogus.table

failed=0
fail() {
    echo "FAILED: $*"
    failed=1
}

# run CASE EXPECTED-LINE [COMMAND...]: the command's status must be 1, its
# standard error exactly the expected line, its standard output empty.
run() {
    name=$1 expected=$2
    shift 2
    "$@" > out 2> err
    status=$?
    [ "$status" -eq 1 ] || fail "$name: status $status"
    [ "$(cat err)" = "$expected" ] && [ "$(wc -l < err)" -eq 1 ] || fail "$name: said '$(cat err)'"
    [ ! -s out ] || fail "$name: wrote '$(cat out)' on standard output"
}

# The table itself is drawn without a word.
"$generator" good.table fine > out 2> err || fail "good table: status $?"
[ ! -s out ] && [ ! -s err ] || fail "good table: said '$(cat out err)'"
for f in Resource.cpp MenuBitmaps.h png/bmA.png png/bmB_0.png contact-sheet.png; do
    [ -s "fine/$f" ] || fail "good table: no fine/$f"
done

# Each output in turn made impossible to write.
: > plainfile
run "output directory is a file" "plainfile/png could not be created." "$generator" good.table plainfile
mkdir -p header/MenuBitmaps.h
run "header is a directory" "header/MenuBitmaps.h could not be written." "$generator" good.table header
mkdir -p source/Resource.cpp
run "library source is a directory" "source/Resource.cpp could not be written." "$generator" good.table source
mkdir -p picture/png/bmB_0.png
run "bitmap picture is a directory" "picture/png/bmB_0.png could not be written." "$generator" good.table picture
mkdir -p sheet/contact-sheet.png
run "contact sheet is a directory" "sheet/contact-sheet.png could not be written." "$generator" good.table sheet
# A medium that fills up after half a kilobyte: the pictures fit, the library
# source does not (its write fails part way, not its opening).
run "medium full" "full/Resource.cpp could not be written." \
    sh -c 'trap "" XFSZ; ulimit -f 1; exec "$0" good.table full' "$generator"

# A style the generator does not know: the table's line, and nothing drawn.
run "unknown style" 'bogus.table:3: unknown style "bogus"' "$generator" bogus.table bogus
[ ! -e bogus ] || fail "unknown style: drew into bogus/"

exit $failed
