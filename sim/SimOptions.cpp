#include "sim/SimOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

const char* SimOptions::usage() {
    return "usage: tirnel-sim [--root DIR] [--workdir DIR] [--soundfont FILE] [--mute]\n"
           "                  [--script FILE --record DIR] [--window | --no-window] [--loop-rate N]\n";
}

std::optional<SimOptions> SimOptions::parse(int argc, char** argv, std::string& error) {
    SimOptions o;
    int windowChoice = -1;  // -1: by the display, 0: none, 1: window
    std::string loopRate;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        std::string* value = nullptr;
        if (a == "--root")
            value = &o.root;
        else if (a == "--workdir")
            value = &o.workdir;
        else if (a == "--soundfont")
            value = &o.soundfont;
        else if (a == "--script")
            value = &o.script;
        else if (a == "--record")
            value = &o.record;
        else if (a == "--window")
            windowChoice = 1;
        else if (a == "--no-window")
            windowChoice = 0;
        else if (a == "--mute")
            o.mute = true;
        else if (a == "--loop-rate")
            value = &loopRate;
        else {
            error = "unknown argument \"" + a + "\"";
            return std::nullopt;
        }
        if (value != nullptr) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                error = a + " needs a value";
                return std::nullopt;
            }
            *value = argv[++i];
        }
    }
    if (!loopRate.empty()) {
        char* end = nullptr;
        errno = 0;
        const unsigned long rate = std::strtoul(loopRate.c_str(), &end, 10);
        if (errno != 0 || *end != '\0' || loopRate[0] == '-' || rate < LoopPacer::kMinRate ||
            rate > LoopPacer::kMaxRate) {
            error = "--loop-rate takes cycles a second, " + std::to_string(LoopPacer::kMinRate) + " to " +
                    std::to_string(LoopPacer::kMaxRate) + ": \"" + loopRate + "\"";
            return std::nullopt;
        }
        o.loopRate = static_cast<unsigned>(rate);
    }
    if (o.script.empty() != o.record.empty()) {
        error = "--script and --record go together";
        return std::nullopt;
    }
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    // A video driver named outright (SDL_VIDEODRIVER) is the caller's choice.
    const bool hasDisplay = set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
    if (windowChoice < 0) {
        o.window = o.script.empty() && hasDisplay;
    } else {
        o.window = windowChoice == 1;
    }
    if (o.window && !hasDisplay) {
        error = "--window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return std::nullopt;
    }
    if (o.script.empty() && !o.window) {
        error = "no display for the window: give --script FILE --record DIR (see sim/demo.script)";
        return std::nullopt;
    }
    return o;
}
