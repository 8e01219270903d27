#pragma once
// The info records: what each parameter screen shows, as the refresh hands
// it over. Every field is one byte, a widget position 0..127 unless noted;
// `block` names the effect block 0 or 1 (anything but 1 reads as block 0,
// as the screens read their radios). A screen's Fill...Info function makes
// its record from the sound setting: the bytes of its parameter controls
// from the parameter tables, the few others by hand.

#include <cstdint>

#include "sound/SynthSetting.h"

// One voice slot of the synth screen: 24 bytes, positions 0..127 of the
// voice's parameters in the order of the voice editor's controls 2801..2821.
struct __VOICE_INFO {
    unsigned char present;  // 1 when the slot holds a voice
    unsigned char fxRoute;  // 0 none, 1 effect block 0, 2 effect block 1
    unsigned char wave;
    unsigned char params[21];
};
static_assert(sizeof(__VOICE_INFO) == 24);

// What the synth screen shows: the open-string tunes and pointers to the
// five voice slots of each string (slot 5 s + v), which the screen owns.
struct __SYNTH_INFO {
    unsigned char tune[6];
    unsigned char reserved[2];
    __VOICE_INFO* voices[30];
};

struct __DISTORTION_INFO {
    unsigned char block, on;
    unsigned char type;  // index into the type names; may be out of range in a loaded preset
    unsigned char drive, tone, level, noiseReduction;
    unsigned char booster;  // the engine's step b (0..3) as position 32 b
};

struct __BITCRUSHER_INFO {
    unsigned char block, on, bitResolution, downsampling;
};

struct __COMPRESSION_INFO {
    unsigned char block, on;
    unsigned char knee;  // 0 hard, 1 soft
    unsigned char attack, release, boost, threshold, ratio;
};

struct __DELAY_INFO {
    unsigned char block, on;
    unsigned char mode;  // 0 mono, 1 stereo
    unsigned char preLowpass, time, level, feedback, feedbackFilter;
};

struct __MODULATION_INFO {
    unsigned char block, on;
    unsigned char type;  // modulation preset 0..23
    unsigned char rate, depth, level, chorusFeedback, feedbackFilter, shape, chorusTime;
};

struct __REVERB_INFO {
    unsigned char type;  // 0..7
    unsigned char preLowpass, character, level, time, delayFeedback, preDelay;
};

struct __MIXER_INFO {
    unsigned char block, lowCut;
    unsigned char highCut;  // the engine's stored value: 127 - the fader's position
    unsigned char inputGain, level, reverbSend, pan;
};

struct __EQ_INFO {
    unsigned char lowGain, lowFreq, lowMidQ, lowMidGain, lowMidFreq, midHighGain, midHighFreq, midHighQ, highGain,
        highFreq, on;
};

// A voice as its slot shows it: the pitch wheel in positions (value / 128),
// the filter type as the voice editor's position (18 type - 18).
void FillVoiceInfo(const voice& v, __VOICE_INFO& out);

// One gesture -> MIDI assignment, between a row of the control assignments
// list, the assignment operations and the MIDI control screen.
struct __MIDICTRL_INFO {
    std::uint32_t source;  // a source identifier 2649..2656, or a source code 0..7
    unsigned char kind;    // 0 pitch, 1 velocity, 2 controller, 3 stop sound
    unsigned char channel;      // 0-based
    unsigned char stringIndex;  // 0-based
    std::uint32_t ccNumber;
    unsigned char invert;
};
