#pragma once
// One description per sound parameter. Each record of the setting (the
// groups of an effect block, the reverb, the equaliser and its bands, a
// voice) has one table, and a row says what the rest of the code needs of a
// parameter: the attribute a preset file stores it under, the field that
// keeps it, how it reaches the chip (its setter, or its message), the
// target code that drives it from a gesture, the menu control that shows
// it, and the value a reset of the setting sends. Loading, saving, the reset, driving an assignment,
// the menus' control -> code translation and a control's sending
// (SynthSetParameter) walk these tables.
//
// A new parameter of an effect block is therefore a line in each of: its
// field (SynthSetting.h); its numbers, a target code that files store
// (ParameterCodes.h) and the id of the control that shows it (ControlIds.h);
// its row here, which also carries its message (the block's NRPN) and its
// reset value; its byte in its screen's info record (InfoRecords.h) and its
// row in the screen's table (menu/screens). A setter of its own is needed
// only for a message that is not one NRPN of the value; the refresh fills
// the screen's byte, the screen sends through the row, and loading, saving,
// the reset and gestures all walk the row. Nothing of it may be left out
// silently: the tables' tests fail naming a row without its reset value, a
// row without a code, a control, an attribute or a way to the chip where it
// gives no reason, and a control whose screen does not show its value after
// a refresh.
//
// A table lists its rows in the order a preset file writes them. Loading
// applies the rows marked `loadFirst` first and then the others, each in
// table order (see the rows for why the orders differ).

#include <iterator>
#include <span>
#include <type_traits>

#include "sound/ControlIds.h"
#include "sound/ParameterCodes.h"
#include "sound/Synth.h"

inline constexpr int kNoReset = -1;

// One parameter of a record. A value has `field`, an on/off switch `flag`;
// it is sent by its setter (`set`, `setOn`), or, in an effect block, by the
// block's NRPN `nrpn`. A row without an attribute is not in preset files, a
// row that is not sent is not set by loading or by a control.
template <class Record, class Set, class Switch>
struct SoundParameter {
    const char* attribute = nullptr;
    int Record::*field = nullptr;
    bool Record::*flag = nullptr;
    Set set = nullptr;
    Switch setOn = nullptr;
    // The message, for a parameter of an effect block that needs no setter of
    // its own: the block's NRPN LSB that carries the value (a switch: 1 or 0).
    unsigned char nrpn = 0;
    TargetCode code = TARGET_NONE;
    ControlId control{};  // 0: no menu control drives it through a code
    bool loadFirst = false;
    // What a reset of the setting sends (every row of the effect blocks and
    // the global records has one; a voice starts from its record's own
    // initial values instead).
    int reset = kNoReset;
    // Why a row has no code, or no control, where the others of its record
    // have one; a row without either and without a reason fails the tables'
    // test, so a parameter a gesture or a fader cannot reach is a choice.
    const char* noCode = nullptr;
    const char* noControl = nullptr;
    // Why a row that is set has no attribute: such a value is not saved.
    const char* noAttribute = nullptr;
    // Why a stored row is not sent by itself (no setter, no message).
    const char* notSent = nullptr;
};

template <class Group>
using BlockParameter =
    SoundParameter<Group, void (Synth::*)(int block, int value), void (Synth::*)(int block, bool on)>;
template <class Record>
using GlobalParameter = SoundParameter<Record, void (Synth::*)(int value), void (Synth::*)(bool on)>;
using VoiceParameter =
    SoundParameter<voice, void (Synth::*)(int string, int index, int value), void (Synth::*)(int, int, bool)>;

// The place of a group in an effect block.
template <class Group>
constexpr Group fx_block::*groupOf() {
    if constexpr (std::is_same_v<Group, bitcrusher_t>)
        return &fx_block::bitcrusher;
    else if constexpr (std::is_same_v<Group, distortion_t>)
        return &fx_block::distortion;
    else if constexpr (std::is_same_v<Group, compression_t>)
        return &fx_block::compression;
    else if constexpr (std::is_same_v<Group, modulation_t>)
        return &fx_block::modulation;
    else if constexpr (std::is_same_v<Group, delay_t>)
        return &fx_block::delay;
    else
        return &fx_block::mixer;
}

// Whether a row's value reaches the chip (by a setter or by its message).
template <class Row>
constexpr bool isSent(const Row& row) {
    return row.set != nullptr || row.setOn != nullptr || row.nrpn != 0;
}

// A block row's message: the value stored in its group of block `block`
// and sent as the block's NRPN.
template <class Group>
void sendBlockMessage(Synth& synth, const BlockParameter<Group>& row, int value, int block) {
    if (row.flag != nullptr)
        synth.setBlockSwitch(block, groupOf<Group>(), row.flag, row.nrpn, value != 0);
    else
        synth.setBlockParam(block, groupOf<Group>(), row.field, row.nrpn, value);
}
// Only effect blocks have such messages (the tables' test says no other row
// gives one).
template <class Row, class... Address>
void sendBlockMessage(Synth&, const Row&, int, Address...) {}

// Stores and sends a row's value through its setter or its message;
// `address` is what the setter takes before the value (a block, a string
// and voice, or nothing).
template <class Row, class... Address>
void applyParameter(Synth& synth, const Row& row, int value, Address... address) {
    if (row.setOn != nullptr)
        (synth.*row.setOn)(address..., value != 0);
    else if (row.set != nullptr)
        (synth.*row.set)(address..., value);
    else if (row.nrpn != 0)
        sendBlockMessage(synth, row, value, address...);
}

// The row of `rows` that keeps `member` (a value or a switch), found while
// compiling: the named setters of the effect blocks send through their rows.
template <class Record, class Set, class Switch, std::size_t N, class Member>
consteval const SoundParameter<Record, Set, Switch>& rowOf(const SoundParameter<Record, Set, Switch> (&rows)[N],
                                                            Member Record::*member) {
    for (const auto& row : rows) {
        if constexpr (std::is_same_v<Member, bool>) {
            if (row.flag == member) return row;
        } else {
            if (row.field == member) return row;
        }
    }
    throw "no row keeps this member";
}

// A row's value in a record as a preset file writes it (switches 0 or 1).
template <class Record, class Row>
int storedValue(const Record& record, const Row& row) {
    if (row.flag != nullptr) return record.*row.flag ? 1 : 0;
    return record.*row.field;
}

// Calls `f` with each row of `rows` in the order loading applies them.
template <class Rows, class F>
void inLoadOrder(const Rows& rows, F f) {
    for (const auto& row : rows)
        if (row.loadFirst) f(row);
    for (const auto& row : rows)
        if (!row.loadFirst) f(row);
}

// ---- the effect blocks: one element per group and block in preset files

inline constexpr BlockParameter<bitcrusher_t> kBitcrusherParameters[] = {
    {.attribute = "on", .flag = &bitcrusher_t::on, .nrpn = 0x24, .code = TARGET_BITCRUSHER_ON,
     .reset = 0},
    {.attribute = "bitresolution", .field = &bitcrusher_t::bitresolution, .set = &Synth::setBitcrusherBitResolution,
     .code = TARGET_BITCRUSHER_RESOLUTION, .control = BITCRUSHER_RESOLUTION, .reset = 0},
    {.attribute = "downsampling", .field = &bitcrusher_t::downsampling, .set = &Synth::setBitcrusherDownsampling,
     .code = TARGET_BITCRUSHER_DOWNSAMPLING, .control = BITCRUSHER_DOWNSAMPLING, .reset = 0},
};

inline constexpr BlockParameter<distortion_t> kDistortionParameters[] = {
    {.attribute = "on", .flag = &distortion_t::on, .nrpn = 0x61, .code = TARGET_DISTORTION_ON,
     .reset = 0},
    {.attribute = "type", .field = &distortion_t::type, .nrpn = 0x60,
     .code = TARGET_DISTORTION_TYPE, .reset = 0, .noControl = "chosen with the screen's arrows"},
    {.attribute = "level", .field = &distortion_t::level, .nrpn = 0x66,
     .code = TARGET_DISTORTION_LEVEL, .control = DISTORTION_LEVEL, .reset = 0},
    {.attribute = "drive", .field = &distortion_t::drive, .nrpn = 0x62,
     .code = TARGET_DISTORTION_DRIVE, .control = DISTORTION_DRIVE, .reset = 0},
    {.attribute = "tone", .field = &distortion_t::tone, .nrpn = 0x64,
     .code = TARGET_DISTORTION_TONE, .control = DISTORTION_TONE, .reset = 0},
    {.field = &distortion_t::noise_reduction, .nrpn = 0x68, .reset = 0,
     .noCode = "no gesture drives it", .noControl = "no control shows it",
     .noAttribute = "set only from the menus; preset files never held it"},
    {.attribute = "booster", .field = &distortion_t::booster, .nrpn = 0x69, .reset = 0,
     .noCode = "a step of four, not a range a gesture sweeps",
     .noControl = "its fader sends steps, not the assignable range"},
};

inline constexpr BlockParameter<compression_t> kCompressionParameters[] = {
    {.attribute = "on", .flag = &compression_t::on, .nrpn = 0x41, .code = TARGET_COMPRESSOR_ON,
     .reset = 0},
    {.attribute = "attack", .field = &compression_t::attack, .nrpn = 0x42,
     .code = TARGET_COMPRESSOR_ATTACK, .control = COMPRESSION_ATTACK, .reset = 0},
    {.attribute = "release", .field = &compression_t::release, .nrpn = 0x43,
     .code = TARGET_COMPRESSOR_RELEASE, .control = COMPRESSION_RELEASE, .reset = 0},
    {.attribute = "threshold", .field = &compression_t::threshold, .nrpn = 0x44,
     .code = TARGET_COMPRESSOR_THRESHOLD, .control = COMPRESSION_THRESHOLD, .reset = 0},
    {.attribute = "ratio", .field = &compression_t::ratio, .nrpn = 0x45,
     .code = TARGET_COMPRESSOR_RATIO, .control = COMPRESSION_RATIO, .reset = 0},
    {.attribute = "boost", .field = &compression_t::boost, .nrpn = 0x46,
     .code = TARGET_COMPRESSOR_BOOST, .control = COMPRESSION_BOOST, .reset = 0},
    {.attribute = "knee", .field = &compression_t::knee, .nrpn = 0x47,
     .code = TARGET_COMPRESSOR_KNEE, .reset = 0, .noControl = "chosen with the hard and soft radios"},
};

inline constexpr BlockParameter<modulation_t> kModulationParameters[] = {
    {.attribute = "on", .flag = &modulation_t::on, .setOn = &Synth::setModulationOn, .code = TARGET_MODULATION_ON,
     .reset = 0},
    // Switching on sends the stored type: the type is loaded first.
    {.attribute = "type", .field = &modulation_t::type, .nrpn = 0x30,
     .code = TARGET_MODULATION_TYPE, .loadFirst = true, .reset = 1, .noControl = "chosen with the screen's arrows"},
    {.attribute = "level", .field = &modulation_t::level, .nrpn = 0x31,
     .code = TARGET_MODULATION_LEVEL, .control = MODULATION_LEVEL, .reset = 56},
    {.attribute = "chorus_delay_time", .field = &modulation_t::chorus_delay_time,
     .nrpn = 0x32, .code = TARGET_MODULATION_CHORUS_DELAY_TIME,
     .control = MODULATION_TIME, .reset = 20},
    {.attribute = "chorus_feedback", .field = &modulation_t::chorus_feedback,
     .nrpn = 0x33, .code = TARGET_MODULATION_CHORUS_FEEDBACK,
     .control = MODULATION_FEEDBACK, .reset = 0},
    {.attribute = "chorus_hpf", .field = &modulation_t::chorus_hpf, .nrpn = 0x34,
     .code = TARGET_MODULATION_CHORUS_HPF, .reset = 0, .noControl = "no control shows it"},
    {.attribute = "delay_feedback_filter", .field = &modulation_t::delay_feedback_filter,
     .nrpn = 0x35, .code = TARGET_MODULATION_DELAY_FEEDBACK_FILTER,
     .control = MODULATION_FEEDBACK_FILTER, .reset = 0},
    {.attribute = "rate", .field = &modulation_t::rate, .nrpn = 0x36,
     .code = TARGET_MODULATION_RATE, .control = MODULATION_RATE, .reset = 40},
    {.attribute = "depth", .field = &modulation_t::depth, .nrpn = 0x37,
     .code = TARGET_MODULATION_DEPTH, .control = MODULATION_DEPTH, .reset = 30},
    {.attribute = "tremolo", .field = &modulation_t::tremolo, .nrpn = 0x38,
     .code = TARGET_MODULATION_TREMOLO, .control = MODULATION_SHAPE, .reset = 0},
};

inline constexpr BlockParameter<delay_t> kDelayParameters[] = {
    {.attribute = "on", .flag = &delay_t::on, .nrpn = 0x59, .code = TARGET_DELAY_ON, .reset = 0},
    {.attribute = "mode", .field = &delay_t::mode, .nrpn = 0x5A, .code = TARGET_DELAY_MODE,
     .reset = 0, .noControl = "chosen with the mono and stereo radios"},
    {.attribute = "pre_lp", .field = &delay_t::pre_lp, .nrpn = 0x5B, .code = TARGET_DELAY_PRE_LP,
     .control = DELAY_PRE_LPF, .reset = 0},
    {.attribute = "level", .field = &delay_t::level, .nrpn = 0x5C, .code = TARGET_DELAY_LEVEL,
     .control = DELAY_LEVEL, .reset = 0},
    {.attribute = "time", .field = &delay_t::time, .nrpn = 0x5D, .code = TARGET_DELAY_TIME,
     .control = DELAY_TIME, .reset = 0},
    {.attribute = "feedback", .field = &delay_t::feedback, .nrpn = 0x5E,
     .code = TARGET_DELAY_FEEDBACK, .control = DELAY_FEEDBACK, .reset = 0},
    {.attribute = "feedback_filter", .field = &delay_t::feedback_filter, .nrpn = 0x5F,
     .code = TARGET_DELAY_FEEDBACK_FILTER, .control = DELAY_FEEDBACK_FILTER, .reset = 0},
};

inline constexpr BlockParameter<mixer_t> kMixerParameters[] = {
    {.attribute = "low_cut_filter_frequency", .field = &mixer_t::low_cut_filter_frequency,
     .nrpn = 0x22, .code = TARGET_MIXER_LOW_CUT, .control = MIXER_LOW_CUT, .reset = 0},
    {.attribute = "high_cut_filter_frequency", .field = &mixer_t::high_cut_filter_frequency,
     .nrpn = 0x23, .code = TARGET_MIXER_HIGH_CUT, .control = MIXER_HIGH_CUT, .reset = 127},
    {.attribute = "input_gain", .field = &mixer_t::input_gain, .nrpn = 0x21,
     .code = TARGET_MIXER_INPUT_GAIN, .control = MIXER_INPUT_GAIN, .reset = 64},
    {.attribute = "output_level", .field = &mixer_t::output_level, .nrpn = 0x2A,
     .code = TARGET_MIXER_OUTPUT_LEVEL, .control = MIXER_LEVEL, .reset = 127},
    {.attribute = "pan", .field = &mixer_t::pan, .nrpn = 0x2B, .code = TARGET_MIXER_PAN,
     .control = MIXER_PAN, .reset = 64},
    {.attribute = "reverb_send", .field = &mixer_t::reverb_send, .nrpn = 0x2D,
     .code = TARGET_MIXER_REVERB_SEND, .control = MIXER_REVERB_SEND, .reset = 0},
};

// A group of an effect block: its element in preset files, its place in
// the block, its parameters.
template <class Group>
struct BlockGroup {
    const char* element;
    Group fx_block::*group;
    std::span<const BlockParameter<Group>> parameters;
};

inline constexpr BlockGroup<bitcrusher_t> kBitcrusherGroup{"bitcrusher", groupOf<bitcrusher_t>(),
                                                     kBitcrusherParameters};
inline constexpr BlockGroup<distortion_t> kDistortionGroup{"distortion", groupOf<distortion_t>(),
                                                     kDistortionParameters};
inline constexpr BlockGroup<compression_t> kCompressionGroup{"compression", groupOf<compression_t>(),
                                                        kCompressionParameters};
inline constexpr BlockGroup<modulation_t> kModulationGroup{"modulation", groupOf<modulation_t>(),
                                                     kModulationParameters};
inline constexpr BlockGroup<delay_t> kDelayGroup{"delay", groupOf<delay_t>(), kDelayParameters};
inline constexpr BlockGroup<mixer_t> kMixerGroup{"mixer", groupOf<mixer_t>(), kMixerParameters};

// Calls `f` with each group, in the order a preset file writes them.
template <class F>
void forEachBlockGroup(F f) {
    f(kBitcrusherGroup);
    f(kDistortionGroup);
    f(kCompressionGroup);
    f(kModulationGroup);
    f(kDelayGroup);
    f(kMixerGroup);
}

// Calls `f` with each group in the order a reset of the setting sends them:
// the bit crusher last. The same six groups as above (the tables' test says
// so), in an order of their own because the chip has always been reset so.
template <class F>
void forEachBlockGroupInResetOrder(F f) {
    f(kDistortionGroup);
    f(kCompressionGroup);
    f(kModulationGroup);
    f(kDelayGroup);
    f(kMixerGroup);
    f(kBitcrusherGroup);
}

// ---- global records

inline constexpr GlobalParameter<reverb_t> kReverbParameters[] = {
    {.attribute = "type", .field = &reverb_t::type, .set = &Synth::setReverbType, .code = TARGET_REVERB_TYPE,
     .reset = 4, .noControl = "chosen with the screen's arrows"},
    {.attribute = "pre_lpf", .field = &reverb_t::pre_lpf, .set = &Synth::setReverbPreLpf,
     .code = TARGET_REVERB_PRE_LPF, .control = REVERB_PRE_LPF, .reset = 0},
    {.attribute = "level", .field = &reverb_t::level, .set = &Synth::setReverbLevel, .code = TARGET_REVERB_LEVEL,
     .control = REVERB_LEVEL, .reset = 64},
    {.attribute = "time", .field = &reverb_t::time, .set = &Synth::setReverbTime, .code = TARGET_REVERB_TIME,
     .control = REVERB_TIME, .reset = 0},
    {.attribute = "delay_feedback", .field = &reverb_t::delay_feedback, .set = &Synth::setReverbDelayFeedback,
     .code = TARGET_REVERB_DELAY_FEEDBACK, .control = REVERB_DELAY_FEEDBACK, .reset = 0},
    {.attribute = "pre_delay_time", .field = &reverb_t::pre_delay_time, .set = &Synth::setReverbPreDelay,
     .code = TARGET_REVERB_PRE_DELAY, .control = REVERB_PRE_DELAY, .reset = 0},
    // A control without a parameter: its code drives nothing.
    {.code = TARGET_REVERB_CHARACTER, .control = REVERB_CHARACTER},
};

// The equaliser element's own attributes; its bands follow as children.
inline constexpr GlobalParameter<equalizer_t> kEqualizerParameters[] = {
    {.attribute = "on", .flag = &equalizer_t::on, .setOn = &Synth::setEQOn, .reset = 0,
     .noCode = "switched by the equaliser screen's on/off box only"},
    {.attribute = "low_mid_q", .field = &equalizer_t::low_mid_q, .set = &Synth::setEQLowMidQ,
     .code = TARGET_EQ_LOW_MID_Q, .control = EQ_LOW_MID_Q, .reset = 64},
    {.attribute = "high_mid_q", .field = &equalizer_t::high_mid_q, .set = &Synth::setEQHighMidQ,
     .code = TARGET_EQ_HIGH_MID_Q, .control = EQ_MID_HIGH_Q, .reset = 64},
};

// One band of the equaliser: an `eq_band` child named by its `type`.
struct EqBand {
    const char* type;
    eq_band equalizer_t::*band;
    GlobalParameter<eq_band> parameters[2];
};

inline constexpr EqBand kEqBands[] = {
    {"lowest",
     &equalizer_t::lowest,
     {{.attribute = "gain", .field = &eq_band::gain, .set = &Synth::setEQLowestBandGain,
       .code = TARGET_EQ_LOWEST_GAIN, .control = EQ_LOW_GAIN, .reset = 96},
      {.attribute = "frequency", .field = &eq_band::frequency, .set = &Synth::setEQLowestBandFrequency,
       .code = TARGET_EQ_LOWEST_FREQUENCY, .control = EQ_LOW_FREQ, .reset = 10}}},
    {"lower",
     &equalizer_t::lower,
     {{.attribute = "gain", .field = &eq_band::gain, .set = &Synth::setEQLowerBandGain,
       .code = TARGET_EQ_LOWER_GAIN, .control = EQ_LOW_MID_GAIN, .reset = 56},
      {.attribute = "frequency", .field = &eq_band::frequency, .set = &Synth::setEQLowerBandFrequency,
       .code = TARGET_EQ_LOWER_FREQUENCY, .control = EQ_LOW_MID_FREQ, .reset = 24}}},
    {"higher",
     &equalizer_t::higher,
     {{.attribute = "gain", .field = &eq_band::gain, .set = &Synth::setEQHigherBandGain,
       .code = TARGET_EQ_HIGHER_GAIN, .control = EQ_MID_HIGH_GAIN, .reset = 56},
      {.attribute = "frequency", .field = &eq_band::frequency, .set = &Synth::setEQHigherBandFrequency,
       .code = TARGET_EQ_HIGHER_FREQUENCY, .control = EQ_MID_HIGH_FREQ, .reset = 104}}},
    {"highest",
     &equalizer_t::highest,
     {{.attribute = "gain", .field = &eq_band::gain, .set = &Synth::setEQHighestBandGain,
       .code = TARGET_EQ_HIGHEST_GAIN, .control = EQ_HIGH_GAIN, .reset = 96},
      {.attribute = "frequency", .field = &eq_band::frequency, .set = &Synth::setEQHighestBandFrequency,
       .code = TARGET_EQ_HIGHEST_FREQUENCY, .control = EQ_HIGH_FREQ, .reset = 127}}},
};

// ---- a voice
// The engine applies a voice's values (loading, resending) in the order of
// their target codes, which puts the filter's frequency and resonance right
// after the amplitude envelope; files write them later, before the filter
// type. The routing flags have no setter of their own: a voice is routed to
// one block at most, which its element's code decides.
inline constexpr VoiceParameter kVoiceParameters[] = {
    {.attribute = "amplitude_attack", .field = &voice::amplitude_attack, .set = &Synth::setAmpEnvAttack,
     .code = TARGET_VOICE_AMP_ATTACK, .control = VOICE_AMP_ATTACK, .loadFirst = true},
    {.attribute = "amplitude_decay", .field = &voice::amplitude_decay, .set = &Synth::setAmpEnvDecay,
     .code = TARGET_VOICE_AMP_DECAY, .control = VOICE_AMP_DECAY, .loadFirst = true},
    {.attribute = "amplitude_release", .field = &voice::amplitude_release, .set = &Synth::setAmpEnvRelease,
     .code = TARGET_VOICE_AMP_RELEASE, .control = VOICE_AMP_RELEASE, .loadFirst = true},
    {.attribute = "detune_course", .field = &voice::detune_course, .set = &Synth::setDetuneCourse,
     .code = TARGET_VOICE_DETUNE_COARSE, .control = VOICE_DETUNE_COARSE},
    {.attribute = "detune_fine", .field = &voice::detune_fine, .set = &Synth::setDetuneFine,
     .code = TARGET_VOICE_DETUNE_FINE, .control = VOICE_DETUNE_FINE},
    {.attribute = "vibrate_rate", .field = &voice::vibrate_rate, .set = &Synth::setVibrateRate,
     .code = TARGET_VOICE_VIBRATO_RATE, .control = VOICE_VIBRATO_RATE},
    {.attribute = "vibrate_depth", .field = &voice::vibrate_depth, .set = &Synth::setVibrateDepth,
     .code = TARGET_VOICE_VIBRATO_DEPTH, .control = VOICE_VIBRATO_DEPTH},
    {.attribute = "vibrate_delay", .field = &voice::vibrate_delay, .set = &Synth::setVibrateDelay,
     .code = TARGET_VOICE_VIBRATO_DELAY, .control = VOICE_VIBRATO_DELAY},
    {.attribute = "channel_volume", .field = &voice::channel_volume, .set = &Synth::setChannelVolume,
     .code = TARGET_VOICE_CHANNEL_VOLUME, .control = VOICE_LEVEL},
    {.attribute = "portamento_time", .field = &voice::portamento_time, .set = &Synth::setPortamentoTime,
     .code = TARGET_VOICE_PORTAMENTO_TIME, .control = VOICE_PORTAMENTO_TIME},
    {.attribute = "pan", .field = &voice::pan, .set = &Synth::setPan, .code = TARGET_VOICE_PAN,
     .control = VOICE_PAN},
    {.attribute = "pitch_bend_semitones", .field = &voice::pitch_bend_semitones, .set = &Synth::setPitchBendSemitones,
     .code = TARGET_VOICE_PITCH_BEND_SEMITONES, .control = VOICE_PITCH_BEND_SEMITONES},
    {.attribute = "pitch_wheel", .field = &voice::pitch_wheel, .set = &Synth::setPitchWheel,
     .code = TARGET_VOICE_PITCH_WHEEL, .control = VOICE_PITCH_WHEEL},
    {.attribute = "velocity", .field = &voice::velocity, .set = &Synth::setVoiceVelocity,
     .code = TARGET_VOICE_VELOCITY, .control = VOICE_VELOCITY},
    {.attribute = "fxb0_on", .flag = &voice::fxb0_on, .notSent = "the voice's routing, sent with its element"},
    {.attribute = "fxb1_on", .flag = &voice::fxb1_on, .notSent = "the voice's routing, sent with its element"},
    {.attribute = "reverb_send", .field = &voice::reverb_send, .set = &Synth::setReverbSend,
     .code = TARGET_VOICE_REVERB_SEND, .control = VOICE_REVERB_SEND},
    {.attribute = "filter_frequency", .field = &voice::filter_frequency, .set = &Synth::setFilterFrequency,
     .code = TARGET_VOICE_FILTER_FREQUENCY, .control = VOICE_FILTER_FREQUENCY, .loadFirst = true},
    {.attribute = "filter_resonance", .field = &voice::filter_resonance, .set = &Synth::setFilterResonance,
     .code = TARGET_VOICE_FILTER_RESONANCE, .control = VOICE_FILTER_RESONANCE, .loadFirst = true},
    {.attribute = "filter_type", .field = &voice::filter_type, .set = &Synth::setFilterType,
     .code = TARGET_VOICE_FILTER_TYPE, .control = VOICE_FILTER_TYPE},
    {.attribute = "filter_attack", .field = &voice::filter_attack, .set = &Synth::setFilterAttack,
     .code = TARGET_VOICE_FILTER_ATTACK, .control = VOICE_FILTER_ATTACK},
    {.attribute = "filter_decay", .field = &voice::filter_decay, .set = &Synth::setFilterDecay,
     .code = TARGET_VOICE_FILTER_DECAY, .control = VOICE_FILTER_DECAY},
    {.attribute = "filter_release", .field = &voice::filter_release, .set = &Synth::setFilterRelease,
     .code = TARGET_VOICE_FILTER_RELEASE, .control = VOICE_FILTER_RELEASE},
};

// Sends a row's reset value through its setter (a row without a setter is
// not the chip's).
template <class Row, class... Address>
void resetParameter(Synth& synth, const Row& row, Address... address) {
    if (isSent(row)) applyParameter(synth, row, row.reset, address...);
}

// Sends every effect block's and global record's reset value, in the order
// the chip has always been reset in: the equaliser (its switch, the bands'
// gains, their frequencies, the two Q values), the reverb, then each block.
inline void resetSoundParameters(Synth& synth) {
    for (const auto& row : kEqualizerParameters)
        if (row.flag != nullptr) resetParameter(synth, row);
    for (std::size_t p = 0; p < std::size(kEqBands[0].parameters); ++p)
        for (const EqBand& band : kEqBands) resetParameter(synth, band.parameters[p]);
    for (const auto& row : kEqualizerParameters)
        if (row.field != nullptr) resetParameter(synth, row);
    for (const auto& row : kReverbParameters) resetParameter(synth, row);
    for (int b = 0; b < kFxBlocks; ++b)
        forEachBlockGroupInResetOrder([&](const auto& group) {
            inLoadOrder(group.parameters, [&](const auto& row) { resetParameter(synth, row, b); });
        });
}

// The stored value of the parameter a menu control shows, in `setting` (of
// effect block `block` where it has blocks); false for a control that names
// no stored value of an effect block or a global record.
inline bool controlValue(const synth_setting& setting, int control, int block, int& value) {
    bool found = false;
    const auto take = [&](const auto& record, const auto& rows) {
        for (const auto& row : rows)
            if (!found && control != 0 && row.control == control && (row.field != nullptr || row.flag != nullptr)) {
                value = storedValue(record, row);
                found = true;
            }
    };
    const fx_block& fx = setting.fx[block == 1 ? 1 : 0];
    forEachBlockGroup([&](const auto& group) { take(fx.*group.group, group.parameters); });
    take(setting.reverb, kReverbParameters);
    take(setting.equalizer, kEqualizerParameters);
    for (const EqBand& band : kEqBands) take(setting.equalizer.*band.band, band.parameters);
    return found;
}

// Calls `f` with every row of every table (the band rows included).
template <class F>
void forEachSoundParameter(F f) {
    forEachBlockGroup([&](const auto& group) {
        for (const auto& row : group.parameters) f(row);
    });
    for (const auto& row : kReverbParameters) f(row);
    for (const auto& row : kEqualizerParameters) f(row);
    for (const EqBand& band : kEqBands)
        for (const auto& row : band.parameters) f(row);
    for (const auto& row : kVoiceParameters) f(row);
}

// Calls `f` with the row that names menu control `control` (the tables'
// test keeps controls unique); does nothing for a control no row names.
template <class F>
void withControlRow(int control, F f) {
    bool found = false;
    forEachSoundParameter([&](const auto& row) {
        if (found || control == 0 || row.control != control) return;
        found = true;
        f(row);
    });
}
