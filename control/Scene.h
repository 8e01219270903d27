#pragma once
// A scene: a preset plus the play modes, recalled from the neck.

#include <string>

struct scene_t {
    std::string preset;  // empty: the scene holds nothing
    int volume = 0;
    int ball_mode = 0;
    int string_mode = 0;
    int ball_travel = 0;
    int sustain_mode = 0;
    int ringing_mode = 0;
    int tap_mode = 0;
};
