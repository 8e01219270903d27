#pragma once
// The sample presets, and a configuration whose scenes recall them with
// different play modes from fret 24 of their string (scene 5 has none and
// changes nothing but the latches): what the random player sequences and
// the device reports fuzzer play on.

inline const char* const kPresets[] = {"[default]", "chorus", "drive", "midiout", "pad"};
inline constexpr int kPresetCount = 5;

inline const char* const kConfig = R"(<?xml version="1.0"?>
<config>
    <scene_0 preset="[default]" volume="100" ball_mode="0" string_mode="1" ball_travel="0" sustain_mode="1" ringing_mode="0" tap_mode="0"/>
    <scene_1 preset="midiout" volume="100" ball_mode="1" string_mode="1" ball_travel="1" sustain_mode="1" ringing_mode="0" tap_mode="0"/>
    <scene_2 preset="pad" volume="90" ball_mode="0" string_mode="0" ball_travel="0" sustain_mode="0" ringing_mode="1" tap_mode="0"/>
    <scene_3 preset="chorus" volume="100" ball_mode="0" string_mode="1" ball_travel="0" sustain_mode="0" ringing_mode="0" tap_mode="1"/>
    <scene_4 preset="drive" volume="110" ball_mode="1" string_mode="0" ball_travel="1" sustain_mode="1" ringing_mode="1" tap_mode="1"/>
    <string_spacing space="12"/>
</config>
)";
