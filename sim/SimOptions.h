#pragma once
// The simulator's command line.
//
//   tirnel-sim [--root DIR] [--workdir DIR] [--soundfont FILE]
//              [--script FILE --record DIR] [--window | --no-window] [--mute] [--quiet]
//              [--loop-rate N] [--jack [SERVER] [--jack-connect PORT]...]
//              [-h | --help]

#include <optional>
#include <string>
#include <vector>

#include "sim/LoopPacer.h"

struct SimOptions {
    std::string root;       // directory standing for "/"; empty: a fresh temporary one
    std::string workdir;    // working directory; empty: a copy of sample/ inside the root
    std::string soundfont;  // empty: the Debian General MIDI soundfont
    std::string script;     // scripted mode when set
    std::string record;     // where a scripted run writes its files
    bool window = false;    // interactive window
    bool mute = false;      // no live sound
    bool quiet = false;     // the program's console lines to console.log only
    unsigned loopRate = LoopPacer::kDefaultRate;  // play-loop cycles a second
    bool jack = false;      // live MIDI on JACK ports
    std::string jackServer;  // the JACK server's name; empty: JACK's default
    std::vector<std::string> jackConnect;  // --jack-connect values, in order
    bool help = false;      // -h or --help: print helpText() and stop

    // Parses the arguments; on a mistake returns nothing with `error` set.
    // Without --script the window is chosen when a display is available.
    static std::optional<SimOptions> parse(int argc, char** argv, std::string& error);
    static const char* usage();
    // The usage with every option on a line of its own.
    static const char* helpText();
};
