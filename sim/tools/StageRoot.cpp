// tirnel-stage-root ROOT [SAMPLE]: makes ROOT the directory that stands for
// "/" exactly as the simulator makes its root (the board's system programs as
// stand-ins, /tmp, /dev, and the working directory /usr/ap copied from
// SAMPLE, by default the repository's sample/) and leaves it in place. The
// package check starts the installed program under qemu-arm with ROOT as its
// file-system prefix (.ci/check-package.sh), so that the start-up it checks
// meets the same stand-ins as the simulator's and the tests' runs.
#include <cstdio>
#include <string>

#include "sim/RunRoot.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fputs("usage: tirnel-stage-root ROOT [SAMPLE]\n"
                   "ROOT must not exist yet, or be empty, or be a root made before.\n",
                   stderr);
        return 2;
    }
    const std::string sample = argc == 3 ? argv[2] : std::string(TIRNEL_SOURCE_DIR) + "/sample";
    const RunRoot root(argv[1], "", sample, true);
    if (!root.error().empty()) {
        std::fprintf(stderr, "tirnel-stage-root: %s\n", root.error().c_str());
        return 1;
    }
    return 0;
}
