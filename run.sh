#!/usr/bin/env bash
# Builds the program and starts it on the sample working directory.
set -euo pipefail
cd "$(dirname "$0")"
.ci/deps.sh native
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target tirnel
echo "Starting build/bin/tirnel on sample/. On a PC it stops at its system check:" \
     "the instrument's own programs (/usr/bin/modinfo and the rest) are not installed here."
status=0
build/bin/tirnel "$PWD/sample" || status=$?
echo "tirnel exited with status $status."
