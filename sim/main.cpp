// tirnel-sim: the instrument's program on a PC, played in a window or from a
// script (see sim/Script.h and the README).
#include <cstdio>
#include <cstdlib>

#include "sim/SimOptions.h"
#include "sim/Simulator.h"

int main(int argc, char** argv) {
    std::string error;
    const std::optional<SimOptions> options = SimOptions::parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "tirnel-sim: %s\n%s", error.c_str(), SimOptions::usage());
        return 2;
    }
    if (options->help) {
        std::fputs(SimOptions::usage(), stdout);
        std::fputs("\n", stdout);
        std::fputs(SimOptions::helpText(), stdout);
        return 0;
    }
    int status = 0;
    bool parked = false;
    {
        Simulator simulator(*options);
        status = simulator.run();
        parked = simulator.programParked();
    }
    if (parked) {
        // A thread of the program waits inside its ending, and its other
        // threads still run: the process ends here, as the program's exit
        // would have ended it, without taking its globals down under them.
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
