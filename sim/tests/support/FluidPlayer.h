#pragma once
// FluidSynth's own MIDI file player as a reader of the simulator's MIDI
// files that is not the simulator's.

#include <array>
#include <string>
#include <vector>

// What the player reads from a file: (status, first data byte, second data
// byte) of every channel event, in the order it plays them.
struct Played {
    std::vector<std::array<int, 3>> events;
    bool loaded = false;
};

// Plays up to `seconds` of the file, as fast as it renders.
Played playWithFluidSynth(const std::string& path, double seconds);
