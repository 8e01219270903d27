#pragma once
// Target codes: the number an assignment stores (its `name`, and a preset
// file's control `name`) to say what it drives. The numbers are part of the
// file format and must never change; codes not listed drive nothing.

enum TargetCode : unsigned char {
    TARGET_NONE = 0,
    // distortion (per block)
    TARGET_DISTORTION_ON = 1,
    TARGET_DISTORTION_TYPE = 2,
    TARGET_DISTORTION_LEVEL = 3,
    TARGET_DISTORTION_DRIVE = 4,
    TARGET_DISTORTION_TONE = 5,
    // compressor (per block)
    TARGET_COMPRESSOR_ON = 6,
    TARGET_COMPRESSOR_ATTACK = 7,
    TARGET_COMPRESSOR_RELEASE = 8,
    TARGET_COMPRESSOR_THRESHOLD = 9,
    TARGET_COMPRESSOR_RATIO = 10,
    TARGET_COMPRESSOR_BOOST = 11,
    TARGET_COMPRESSOR_KNEE = 12,
    // modulation (per block)
    TARGET_MODULATION_TYPE = 13,
    TARGET_MODULATION_LEVEL = 14,
    TARGET_MODULATION_CHORUS_DELAY_TIME = 15,
    TARGET_MODULATION_CHORUS_FEEDBACK = 16,
    TARGET_MODULATION_CHORUS_HPF = 17,
    TARGET_MODULATION_DELAY_FEEDBACK_FILTER = 18,
    TARGET_MODULATION_RATE = 19,
    TARGET_MODULATION_DEPTH = 20,
    TARGET_MODULATION_TREMOLO = 21,
    // delay (per block)
    TARGET_DELAY_ON = 22,
    TARGET_DELAY_MODE = 23,
    TARGET_DELAY_PRE_LP = 24,
    TARGET_DELAY_LEVEL = 25,
    TARGET_DELAY_TIME = 26,
    TARGET_DELAY_FEEDBACK = 27,
    TARGET_DELAY_FEEDBACK_FILTER = 28,
    // reverb
    TARGET_REVERB_TYPE = 29,
    TARGET_REVERB_CHARACTER = 30,  // a screen's control names it; it drives nothing
    TARGET_REVERB_PRE_LPF = 31,
    TARGET_REVERB_LEVEL = 32,
    TARGET_REVERB_TIME = 33,
    TARGET_REVERB_DELAY_FEEDBACK = 34,
    TARGET_REVERB_PRE_DELAY = 35,
    // equaliser
    TARGET_EQ_LOWEST_GAIN = 36,
    TARGET_EQ_LOWER_GAIN = 37,
    TARGET_EQ_HIGHER_GAIN = 38,
    TARGET_EQ_HIGHEST_GAIN = 39,
    TARGET_EQ_LOWEST_FREQUENCY = 40,
    TARGET_EQ_LOWER_FREQUENCY = 41,
    TARGET_EQ_HIGHER_FREQUENCY = 42,
    TARGET_EQ_HIGHEST_FREQUENCY = 43,
    TARGET_EQ_LOW_MID_Q = 44,
    TARGET_EQ_HIGH_MID_Q = 45,
    // mixer (per block)
    TARGET_MIXER_LOW_CUT = 46,
    TARGET_MIXER_HIGH_CUT = 47,
    TARGET_MIXER_INPUT_GAIN = 48,
    TARGET_MIXER_OUTPUT_LEVEL = 49,
    TARGET_MIXER_PAN = 50,
    TARGET_MIXER_REVERB_SEND = 51,
    // bit crusher (per block)
    TARGET_BITCRUSHER_ON = 52,
    TARGET_BITCRUSHER_RESOLUTION = 53,
    TARGET_BITCRUSHER_DOWNSAMPLING = 54,
    // voice parameters (string, voice index)
    TARGET_VOICE_AMP_ATTACK = 60,
    TARGET_VOICE_AMP_DECAY = 61,
    TARGET_VOICE_AMP_RELEASE = 62,
    TARGET_VOICE_FILTER_FREQUENCY = 63,
    TARGET_VOICE_FILTER_RESONANCE = 64,
    TARGET_VOICE_DETUNE_COARSE = 65,
    TARGET_VOICE_DETUNE_FINE = 66,
    TARGET_VOICE_VIBRATO_RATE = 67,
    TARGET_VOICE_VIBRATO_DEPTH = 68,
    TARGET_VOICE_VIBRATO_DELAY = 69,
    TARGET_VOICE_CHANNEL_VOLUME = 70,
    TARGET_VOICE_PORTAMENTO_TIME = 71,
    TARGET_VOICE_PAN = 72,
    TARGET_VOICE_PITCH_BEND_SEMITONES = 73,
    TARGET_VOICE_PITCH_WHEEL = 74,  // driven with a 14-bit bend, not a data value
    TARGET_VOICE_VELOCITY = 75,
    TARGET_VOICE_REVERB_SEND = 76,
    TARGET_VOICE_FILTER_TYPE = 77,
    TARGET_VOICE_FILTER_ATTACK = 78,
    TARGET_VOICE_FILTER_DECAY = 79,
    TARGET_VOICE_FILTER_RELEASE = 80,
    // the MIDI targets
    TARGET_MIDI_VELOCITY = 81,  // a string's note-on velocity on the MIDI output
    TARGET_MIDI_PITCH = 82,
    TARGET_MIDI_CC = 83,
    // added after the rest: the modulation's switch (per block)
    TARGET_MODULATION_ON = 131,
};

// The voice parameters' codes are one run.
inline constexpr unsigned char kFirstVoiceTarget = TARGET_VOICE_AMP_ATTACK;
inline constexpr unsigned char kLastVoiceTarget = TARGET_VOICE_FILTER_RELEASE;
inline constexpr bool isVoiceTarget(unsigned code) { return code >= kFirstVoiceTarget && code <= kLastVoiceTarget; }
