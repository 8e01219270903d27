#pragma once
// The whole sound setting of a preset: what a preset file stores and what the
// engine keeps as its current state.

#include <cstdint>
#include <vector>

inline constexpr int kStrings = 6;
inline constexpr int kControlKinds = 19;
inline constexpr int kFxBlocks = 2;

// Control kinds: the index of a control list.
enum control_kind : unsigned char {
    touch_x = 0,
    touch_y = 1,
    ball_x = 2,
    ball_y = 3,
    drag_x = 4,
    drag_y = 5,
    string_touch_0 = 6,  // 6..11: touch position on strings 0..5
    string_drag_0 = 12,  // 12..17: drag along strings 0..5
    variation = 18,
};

// One synthesizer voice of a string.
struct voice {
    int channel = 0;  // synthesizer channel 0..31, never 16
    int wave = 0;     // index into the wave catalogue, sent as program number
    int amplitude_attack = 64;
    int amplitude_decay = 64;
    int amplitude_release = 64;
    int filter_frequency = 64;
    int filter_resonance = 64;
    int detune_course = 64;
    int detune_fine = 64;
    int vibrate_rate = 64;
    int vibrate_depth = 64;
    int vibrate_delay = 64;
    int channel_volume = 100;  // also the level restored on unmute
    int portamento_time = 0;
    int pan = 64;
    int pitch_bend_semitones = 2;
    int pitch_wheel = 8192;
    int velocity = 127;
    bool fxb0_on = false;
    bool fxb1_on = false;
    int reverb_send = 0;
    int filter_type = 4;
    int filter_attack = 64;
    int filter_decay = 64;
    int filter_release = 64;
    bool mute = false;

    friend bool operator==(const voice&, const voice&) = default;
};

// One control assignment: a gesture source driving one target.
struct assignable_effect {
    unsigned char name = 0;  // target code
    int string = 0;
    int index = 0;  // voice index within the string
    unsigned char output = 0;  // MIDI targets: 0 synthesizer link, 1 MIDI output
    unsigned char channel = 0;
    unsigned char cc = 0;
    bool inverse = false;
    int variation_start = 0;
    int variation_end = 0;
    int fxb = 0;
    int drag_center = 0;

    friend bool operator==(const assignable_effect&, const assignable_effect&) = default;
};

// A controller of an external instrument that silences a string at 0 and
// lets it sound at `value`.
struct cc {
    unsigned char cc;
    unsigned char value;

    friend bool operator==(const struct cc&, const struct cc&) = default;
};

struct eq_band {
    int gain;
    int frequency;

    friend bool operator==(const eq_band&, const eq_band&) = default;
};

struct equalizer_t {
    bool on;
    eq_band lowest, lower, higher, highest;
    int low_mid_q, high_mid_q;

    friend bool operator==(const equalizer_t&, const equalizer_t&) = default;
};

struct reverb_t {
    int type, pre_lpf, level, time, delay_feedback, pre_delay_time;

    friend bool operator==(const reverb_t&, const reverb_t&) = default;
};

struct bitcrusher_t {
    bool on;
    int bitresolution, downsampling;

    friend bool operator==(const bitcrusher_t&, const bitcrusher_t&) = default;
};

struct distortion_t {
    bool on;
    int type, level, drive, tone, noise_reduction, booster;

    friend bool operator==(const distortion_t&, const distortion_t&) = default;
};

struct compression_t {
    bool on;
    int attack, release, threshold, ratio, boost, knee;

    friend bool operator==(const compression_t&, const compression_t&) = default;
};

struct modulation_t {
    bool on;
    int type, level, chorus_delay_time, chorus_feedback, chorus_hpf, delay_feedback_filter, rate, depth, tremolo;

    friend bool operator==(const modulation_t&, const modulation_t&) = default;
};

struct delay_t {
    bool on;
    int mode, pre_lp, level, time, feedback, feedback_filter;

    friend bool operator==(const delay_t&, const delay_t&) = default;
};

struct mixer_t {
    int low_cut_filter_frequency, high_cut_filter_frequency, input_gain, output_level, pan, reverb_send;

    friend bool operator==(const mixer_t&, const mixer_t&) = default;
};

// One of the two effect blocks.
struct fx_block {
    bitcrusher_t bitcrusher;
    distortion_t distortion;
    compression_t compression;
    modulation_t modulation;
    delay_t delay;
    mixer_t mixer;

    friend bool operator==(const fx_block&, const fx_block&) = default;
};

struct synth_setting {
    std::uint8_t tuning[kStrings] = {52, 47, 43, 38, 33, 28};
    int volume = 0;  // stored and saved only, never sent
    equalizer_t equalizer{};
    reverb_t reverb{};
    fx_block fx[kFxBlocks]{};
    std::vector<voice> voices[kStrings];
    // -1: the string plays on the synthesizer; 0..15: on the MIDI output.
    std::int8_t midi_out_channel[kStrings] = {-1, -1, -1, -1, -1, -1};
    std::vector<assignable_effect> controls[kControlKinds];
    std::vector<cc> stop_sound[kStrings];

    friend bool operator==(const synth_setting&, const synth_setting&) = default;
};
