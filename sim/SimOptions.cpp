/*
 * Turns the command line into a SimOptions, or into an error message and no options. parse first
 * walks the arguments and only stores what they say, then checks the loop rate and the options
 * that depend on each other, and last decides about the window from the choice, the script and the
 * environment. Because those checks follow the walk, the order of the options does not matter to
 * them. The texts for usage and help are fixed strings here and have to be kept in step with the
 * parser by hand.
 */
#include "sim/SimOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

const char* SimOptions::usage() {
    return "usage: tirnel-sim [--root DIR] [--workdir DIR] [--soundfont FILE] [--mute] [--quiet]\n"
           "                  [--script FILE --record DIR] [--window | --no-window] [--loop-rate N]\n"
           "                  [--jack [SERVER] [--jack-connect PORT]...]\n";
}

const char* SimOptions::helpText() {
    return "tirnel-sim: the instrument's program on a PC, played in a window or from a script.\n"
           "\n"
           "  --root DIR          keep the directory that stands for \"/\" in DIR (new, empty, or made by an\n"
           "                      earlier run); without it a temporary one is made and removed\n"
           "  --workdir DIR       the program's working directory (presets, config.xml); without it the\n"
           "                      window keeps one in ~/.local/share/tirnel-sim/work and a script gets a\n"
           "                      fresh copy of sample/\n"
           "  --soundfont FILE    the SoundFont 2 file both synthesizers play (default: Debian's General MIDI)\n"
           "  --script FILE       play the commands of FILE (see sim/demo.script); needs --record\n"
           "  --record DIR        where a scripted run writes link.bin, midi-out.bin, the .mid and .wav\n"
           "                      recordings, console.log and the snapshots\n"
           "  --window            open the window (the default when there is a display and no script)\n"
           "  --no-window         no window, even with a display\n"
           "  --mute              no live sound from the window\n"
           "  --quiet             the program's own console lines only in console.log (with --record), not\n"
           "                      on the terminal; the simulator's lines still are\n"
           "  --loop-rate N       play-loop cycles a second, 100 to 1000000 (default 50000, about the board's)\n"
           "  --jack [SERVER]     live MIDI: a JACK client \"tirnel\" on SERVER (default: JACK's own default)\n"
           "                      with the MIDI output ports midi-out, link-1 and link-2\n"
           "  --jack-connect PORT connect midi-out to the MIDI input PORT (client:port) at the start;\n"
           "                      link-1=PORT or link-2=PORT connects the link's ports; repeatable\n"
           "  -h, --help          this text\n";
}

std::optional<SimOptions> SimOptions::parse(int argc, char** argv, std::string& error) {
    SimOptions o;
    // Kept apart from o.window, because a bool could not tell "not asked" from "--no-window". When
    // both window options are given, the later one wins.
    int windowChoice = -1;  // -1: by the display, 0: none, 1: window
    // Held as text until the walk is over, so that a bad number is judged once, on the last value
    // given.
    std::string loopRate;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Points at the string that the next argument fills. Options without a value leave it
        // null, and the shared code at the end of the loop then does nothing.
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
        else if (a == "--quiet")
            o.quiet = true;
        else if (a == "--loop-rate")
            value = &loopRate;
        else if (a == "--jack") {
            // In "--jack --mute" the server stays empty and --mute is read as the next option; in
            // "--jack studio --mute" the word studio is taken and skipped by the extra step of i.
            o.jack = true;
            // The server's name is optional: the next argument, unless it is
            // an option.
            if (i + 1 < argc && argv[i + 1][0] != '-' && argv[i + 1][0] != '\0') o.jackServer = argv[++i];
        }
        else if (a == "--jack-connect") {
            // Each use adds an entry of its own, so the values keep their order. The pointer to
            // the new entry stays good because it is filled before the vector can grow again.
            o.jackConnect.emplace_back();
            value = &o.jackConnect.back();
        }
        else if (a == "-h" || a == "--help") {
            // Returns before the checks below, so help works without a display and beside options
            // that do not fit together. A mistake earlier on the line is still reported first.
            o.help = true;
            return o;
        }
        else {
            error = "unknown argument \"" + a + "\"";
            return std::nullopt;
        }
        if (value != nullptr) {
            // An empty argument counts as missing, because an empty string in these fields means
            // that the option was not given.
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                error = a + " needs a value";
                return std::nullopt;
            }
            *value = argv[++i];
        }
    }
    if (!loopRate.empty()) {
        char* end = nullptr;
        // strtoul reports overflow only through errno and does not clear it on success, so an old
        // error would otherwise look like a bad rate.
        errno = 0;
        const unsigned long rate = std::strtoul(loopRate.c_str(), &end, 10);
        // Each test catches another mistake: errno a number too large for the type, *end something
        // after the digits as in "500x" or no digits at all as in "fast", and the minus sign a
        // negative number, which strtoul would wrap into a positive one without an error. Both
        // bounds are themselves allowed.
        if (errno != 0 || *end != '\0' || loopRate[0] == '-' || rate < LoopPacer::kMinRate ||
            rate > LoopPacer::kMaxRate) {
            error = "--loop-rate takes cycles a second, " + std::to_string(LoopPacer::kMinRate) + " to " +
                    std::to_string(LoopPacer::kMaxRate) + ": \"" + loopRate + "\"";
            return std::nullopt;
        }
        // The range check has already bounded the value, so the cast loses nothing.
        o.loopRate = static_cast<unsigned>(rate);
    }
    if (!o.jackConnect.empty() && !o.jack) {
        error = "--jack-connect goes with --jack";
        return std::nullopt;
    }
    // True when exactly one of the two is given; both or neither pass.
    if (o.script.empty() != o.record.empty()) {
        error = "--script and --record go together";
        return std::nullopt;
    }
    // A variable that is set but empty counts as not set.
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    // A video driver named outright (SDL_VIDEODRIVER) is the caller's choice.
    const bool hasDisplay = set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
    if (windowChoice < 0) {
        // Nothing was asked, so a script alone runs without a window even where there is a
        // display. With --window a script gets one too.
        o.window = o.script.empty() && hasDisplay;
    } else {
        o.window = windowChoice == 1;
    }
    // Reached with o.window true and no display only after an explicit --window, since the default
    // above already requires a display.
    if (o.window && !hasDisplay) {
        error = "--window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return std::nullopt;
    }
    // With neither a script nor a window nothing could play the instrument, so the run is refused
    // here.
    if (o.script.empty() && !o.window) {
        error = "no display for the window: give --script FILE --record DIR (see sim/demo.script)";
        return std::nullopt;
    }
    return o;
}
