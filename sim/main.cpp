// tirnel-sim: the instrument's program on a PC, played in a window or from a
// script (see sim/Script.h and the README).
#include <cstdio>

#include "sim/SimOptions.h"
#include "sim/Simulator.h"

int main(int argc, char** argv) {
    std::string error;
    const std::optional<SimOptions> options = SimOptions::parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "tirnel-sim: %s\n%s", error.c_str(), SimOptions::usage());
        return 2;
    }
    Simulator simulator(*options);
    return simulator.run();
}
