// Parameter setters of the sound engine: each stores the value in the
// current setting and sends its message on the synthesizer link (an effect
// block's plain parameters through their rows in SoundParameters.h).
#include "sound/SoundParameters.h"
#include "sound/Synth.h"

namespace {

// High byte of the parameter number for settings that concern the whole synthesizer. They are sent
// on channel 0.
constexpr unsigned char kGlobalMsb = 0x37;
// Block 0 is addressed with 0x3A and block 1 with 0x3B, as sendBlockNRPN adds the index.
constexpr unsigned char kBlockMsb = 0x3A;  // + block

// Keeps the low eight bits and checks nothing, so a value meant as a MIDI data byte must already
// be in 0..127.
unsigned char byte(int value) { return static_cast<unsigned char>(value); }

}  // namespace

// ---- helpers

voice* Synth::findVoice(int string, int index) {
    // The gate for voice setters: a null result means they neither store nor send. The pointer
    // leads into the string's vector and holds only until a voice is added or removed.
    if (string < 0 || string >= kStrings) return nullptr;
    auto& list = setting.voices[string];
    // The negative test has to come first, as a negative index turned into size_t would be a huge
    // number.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

// Null for an index other than 0 or 1, which the setters here use to ignore a bad block.
fx_block* Synth::block(int index) { return (index == 0 || index == 1) ? &setting.fx[index] : nullptr; }

// Does not check the index; callers test it with block first, since another number would address a
// different parameter group.
void Synth::sendBlockNRPN(int blockIndex, unsigned char lsb, int value) {
    midi.sendNRPN(0, 0, static_cast<unsigned char>(kBlockMsb + blockIndex), lsb, byte(value));
}

// The field is passed by reference so that one helper serves the equalizer's values. It keeps the
// full int, while the message carries the low byte.
void Synth::setGlobalParam(int& field, unsigned char lsb, int value) {
    field = value;
    midi.sendNRPN(0, 0, kGlobalMsb, lsb, byte(value));
}

// Only the address and the value vary. The length of 11 counts the opening 0xF0 and the closing
// 0xF7. Nothing is stored, which lets setReverbType repeat values already held.
void Synth::sendReverbSysex(unsigned char address, int value) {
    const unsigned char msg[11] = {0xF0, 0x41, 0x00, 0x42, 0x12, 0x40, 0x01, address, byte(value), 0x00, 0xF7};
    midi.sendSysex(0, msg, 11);
}

void Synth::setReverbParam(int& field, unsigned char address, int value) {
    field = value;
    sendReverbSysex(address, value);
}

// The member pointer picks which value of the voice to store, so one helper serves the
// controller-based parameters. If the voice does not exist, no message goes out either.
void Synth::setVoiceCC(int string, int index, int voice::*field, unsigned char controller, int value) {
    voice* v = findVoice(string, index);
    if (v == nullptr) return;
    v->*field = value;
    midi.sendCC(0, byte(v->channel), controller, byte(value));
}

// As setVoiceCC, but for parameters reached by a non-registered number, here with the high byte
// 0x01.
void Synth::setVoiceNRPN(int string, int index, int voice::*field, unsigned char lsb, int value) {
    voice* v = findVoice(string, index);
    if (v == nullptr) return;
    v->*field = value;
    midi.sendNRPN(0, byte(v->channel), 0x01, lsb, byte(value));
}

// For parameters reached by a registered number with the high byte 0. In the MIDI standard, low
// byte 0 is the bend range, 1 fine tuning and 2 coarse tuning.
void Synth::setVoiceRPN(int string, int index, int voice::*field, unsigned char lsb, int value) {
    voice* v = findVoice(string, index);
    if (v == nullptr) return;
    v->*field = value;
    midi.sendRPN(0, byte(v->channel), 0x00, lsb, byte(value));
}

// ---- global

void Synth::setSynthesizerVolume(int value) { midi.sendNRPN(0, 0, kGlobalMsb, 0x07, byte(value)); }

// Kept in the engine itself and not in the setting, so it does not belong to a preset's values.
// setSynthesizerVolume sends a different parameter and keeps no value at all.
void Synth::setMasterVolume(int value) {
    masterVolume = static_cast<std::int8_t>(value);
    midi.sendNRPN(0, 0, kGlobalMsb, 0x5E, byte(value));
}

// The stored flag is a bool, but the message for on carries 2.
void Synth::setEQOn(bool on) {
    setting.equalizer.on = on;
    midi.sendNRPN(0, 0, kGlobalMsb, 0x55, on ? 2 : 0);
}

// These setters differ in field and number alone. Gains take 0x08 to 0x0B and frequencies 0x0C to
// 0x0F, both from the lowest band to the highest.
void Synth::setEQLowMidQ(int value) { setGlobalParam(setting.equalizer.low_mid_q, 0x01, value); }
void Synth::setEQHighMidQ(int value) { setGlobalParam(setting.equalizer.high_mid_q, 0x02, value); }
void Synth::setEQLowestBandGain(int value) { setGlobalParam(setting.equalizer.lowest.gain, 0x08, value); }
void Synth::setEQLowerBandGain(int value) { setGlobalParam(setting.equalizer.lower.gain, 0x09, value); }
void Synth::setEQHigherBandGain(int value) { setGlobalParam(setting.equalizer.higher.gain, 0x0A, value); }
void Synth::setEQHighestBandGain(int value) { setGlobalParam(setting.equalizer.highest.gain, 0x0B, value); }
void Synth::setEQLowestBandFrequency(int value) { setGlobalParam(setting.equalizer.lowest.frequency, 0x0C, value); }
void Synth::setEQLowerBandFrequency(int value) { setGlobalParam(setting.equalizer.lower.frequency, 0x0D, value); }
void Synth::setEQHigherBandFrequency(int value) { setGlobalParam(setting.equalizer.higher.frequency, 0x0E, value); }
void Synth::setEQHighestBandFrequency(int value) {
    setGlobalParam(setting.equalizer.highest.frequency, 0x0F, value);
}

void Synth::setReverbType(int value) {
    // The chip loads the type's own defaults; send ours again after it.
    setReverbParam(setting.reverb.type, 0x30, value);
    // The stored values are read and sent as they are, so choosing a type changes no other reverb
    // setting. These messages must follow the type, or the chip's defaults would replace them.
    sendReverbSysex(0x32, setting.reverb.pre_lpf);
    sendReverbSysex(0x33, setting.reverb.level);
    sendReverbSysex(0x34, setting.reverb.time);
    sendReverbSysex(0x35, setting.reverb.delay_feedback);
    sendReverbSysex(0x37, setting.reverb.pre_delay_time);
}

// Each address here also appears in the list that setReverbType sends again; a parameter added to
// one has to be added to the other.
void Synth::setReverbPreLpf(int value) { setReverbParam(setting.reverb.pre_lpf, 0x32, value); }
void Synth::setReverbLevel(int value) { setReverbParam(setting.reverb.level, 0x33, value); }
void Synth::setReverbTime(int value) { setReverbParam(setting.reverb.time, 0x34, value); }
void Synth::setReverbDelayFeedback(int value) { setReverbParam(setting.reverb.delay_feedback, 0x35, value); }
void Synth::setReverbPreDelay(int value) { setReverbParam(setting.reverb.pre_delay_time, 0x37, value); }

// ---- effect blocks
// Most parameters of an effect block need nothing but their message, which
// their row holds (the block's NRPN): their named setters send through it.
#define BLOCK_ROW(setter, rows, member) \
    void Synth::setter(int b, int v) { applyParameter(*this, rowOf(rows, member), v, b); }
// The switch form takes a bool and passes it on as 1 or 0, since a row's value is an int. Like the
// form above, it finds the row by the member pointer, so the table and the member must belong
// together.
#define BLOCK_SWITCH_ROW(setter, rows, member) \
    void Synth::setter(int b, bool on) { applyParameter(*this, rowOf(rows, member), on ? 1 : 0, b); }

BLOCK_SWITCH_ROW(setBitCrusherOn, kBitcrusherParameters, &bitcrusher_t::on)

void Synth::setBitcrusherBitResolution(int b, int value) {
    // A negative value or an unknown block is ignored as a whole. A value above 127 is stored as
    // 127.
    fx_block* fx = block(b);
    if (fx == nullptr || value < 0) return;
    fx->bitcrusher.bitresolution = value > 127 ? 127 : value;
    // The chip counts resolution downwards from 17 bits; 1 is the coarsest.
    int sent = 1;
    // Maps 0..126 in whole steps: 64 gives 17 * 64 / 127 = 8 steps and sends 9, and 126 gives 16
    // steps and sends 1. Values 0 to 7 make no full step and send 0; otherwise they would send 17.
    // The top value 127 keeps the 1 set above.
    if (value < 127) {
        const int steps = (17 * value) / 127;
        sent = steps > 0 ? 17 - steps : 0;
    }
    sendBlockNRPN(b, 0x25, sent);
}

void Synth::setBitcrusherDownsampling(int b, int value) {
    fx_block* fx = block(b);
    if (fx == nullptr || value < 0) return;
    fx->bitcrusher.downsampling = value > 127 ? 127 : value;
    // Eight input values share one factor: 0 to 7 send 1, 64 sends 9 and 120 to 126 send 16. The
    // test for 127 and above holds larger inputs at 16 as well.
    sendBlockNRPN(b, 0x26, value >= 127 ? 16 : value / 8 + 1);
}

// The bool members go through the switch form and the int members through the plain one. Each line
// is a complete definition, so a new parameter needs its table row first and then one line here.
BLOCK_SWITCH_ROW(setDistortionOn, kDistortionParameters, &distortion_t::on)
BLOCK_ROW(setDistortionType, kDistortionParameters, &distortion_t::type)
BLOCK_ROW(setDistortionLevel, kDistortionParameters, &distortion_t::level)
BLOCK_ROW(setDistortionDrive, kDistortionParameters, &distortion_t::drive)
BLOCK_ROW(setDistortionTone, kDistortionParameters, &distortion_t::tone)
BLOCK_ROW(setDistortionNoiseReduction, kDistortionParameters, &distortion_t::noise_reduction)
BLOCK_ROW(setDistortionBooster, kDistortionParameters, &distortion_t::booster)

BLOCK_SWITCH_ROW(setCompressorOn, kCompressionParameters, &compression_t::on)
BLOCK_ROW(setCompressorAttack, kCompressionParameters, &compression_t::attack)
BLOCK_ROW(setCompressorRelease, kCompressionParameters, &compression_t::release)
BLOCK_ROW(setCompressorThreshold, kCompressionParameters, &compression_t::threshold)
BLOCK_ROW(setCompressorRatio, kCompressionParameters, &compression_t::ratio)
BLOCK_ROW(setCompressorBoost, kCompressionParameters, &compression_t::boost)
BLOCK_ROW(setCompressorKnee, kCompressionParameters, &compression_t::knee)

BLOCK_ROW(setModulationType, kModulationParameters, &modulation_t::type)

void Synth::setModulationOn(int b, bool on) {
    // Implemented by hand because switching involves two stored values: the flag, and the type
    // that has to survive while the effect is off.
    fx_block* fx = block(b);
    if (fx == nullptr) return;
    fx->modulation.on = on;
    // The chip has no separate switch: type 0 is "off", so the type is kept
    // to be sent again when switched on.
    if (on)
        setModulationType(b, fx->modulation.type);
    else
        sendBlockNRPN(b, 0x30, 0);
}

// From here the setters follow the plain pattern again; the on flag of the modulation does not
// hold back their messages.
BLOCK_ROW(setModulationLevel, kModulationParameters, &modulation_t::level)
BLOCK_ROW(setModulationChorusDelayTime, kModulationParameters, &modulation_t::chorus_delay_time)
BLOCK_ROW(setModulationChorusFeedback, kModulationParameters, &modulation_t::chorus_feedback)
BLOCK_ROW(setModulationChorusHpf, kModulationParameters, &modulation_t::chorus_hpf)
BLOCK_ROW(setModulationDelayFeedbackFilter, kModulationParameters, &modulation_t::delay_feedback_filter)
BLOCK_ROW(setModulationRate, kModulationParameters, &modulation_t::rate)
BLOCK_ROW(setModulationDepth, kModulationParameters, &modulation_t::depth)
BLOCK_ROW(setModulationTremolo, kModulationParameters, &modulation_t::tremolo)

BLOCK_SWITCH_ROW(setDelayOn, kDelayParameters, &delay_t::on)
BLOCK_ROW(setDelayMode, kDelayParameters, &delay_t::mode)
BLOCK_ROW(setDelayPreLp, kDelayParameters, &delay_t::pre_lp)
BLOCK_ROW(setDelayLevel, kDelayParameters, &delay_t::level)
BLOCK_ROW(setDelayTime, kDelayParameters, &delay_t::time)
BLOCK_ROW(setDelayFeedback, kDelayParameters, &delay_t::feedback)
BLOCK_ROW(setDelayFeedbackFilter, kDelayParameters, &delay_t::feedback_filter)

BLOCK_ROW(setMixerInputGain, kMixerParameters, &mixer_t::input_gain)
BLOCK_ROW(setMixerLowCutFilterFrequency, kMixerParameters, &mixer_t::low_cut_filter_frequency)
BLOCK_ROW(setMixerHighCutFilterFrequency, kMixerParameters, &mixer_t::high_cut_filter_frequency)
BLOCK_ROW(setMixerOutputLevel, kMixerParameters, &mixer_t::output_level)
BLOCK_ROW(setMixerPan, kMixerParameters, &mixer_t::pan)
BLOCK_ROW(setMixerReverbSend, kMixerParameters, &mixer_t::reverb_send)

#undef BLOCK_ROW
#undef BLOCK_SWITCH_ROW

// ---- voices

void Synth::setWave(int s, int i, int value) {
    // Written out because a sound is chosen by a program change, which none of the voice helpers
    // sends.
    voice* v = findVoice(s, i);
    if (v == nullptr) return;
    v->wave = value;
    midi.sendProgramChange(byte(v->channel), 0, byte(value));
}

// These pair a voice field with the low byte of its parameter number. The pairing is all that ties
// the two together, so a swapped field would store one value and send another.
void Synth::setAmpEnvAttack(int s, int i, int v) { setVoiceNRPN(s, i, &voice::amplitude_attack, 0x63, v); }
void Synth::setAmpEnvDecay(int s, int i, int v) { setVoiceNRPN(s, i, &voice::amplitude_decay, 0x64, v); }
void Synth::setAmpEnvRelease(int s, int i, int v) { setVoiceNRPN(s, i, &voice::amplitude_release, 0x66, v); }
void Synth::setFilterFrequency(int s, int i, int v) { setVoiceNRPN(s, i, &voice::filter_frequency, 0x20, v); }
void Synth::setFilterResonance(int s, int i, int v) { setVoiceNRPN(s, i, &voice::filter_resonance, 0x21, v); }
void Synth::setVibrateRate(int s, int i, int v) { setVoiceNRPN(s, i, &voice::vibrate_rate, 0x08, v); }
void Synth::setVibrateDepth(int s, int i, int v) { setVoiceNRPN(s, i, &voice::vibrate_depth, 0x09, v); }
void Synth::setVibrateDelay(int s, int i, int v) { setVoiceNRPN(s, i, &voice::vibrate_delay, 0x0A, v); }
// These three use registered numbers. Detune values rest at 64, the value insertNewVoice gives
// them, while the bend range counts semitones.
void Synth::setPitchBendSemitones(int s, int i, int v) { setVoiceRPN(s, i, &voice::pitch_bend_semitones, 0x00, v); }
void Synth::setDetuneFine(int s, int i, int v) { setVoiceRPN(s, i, &voice::detune_fine, 0x01, v); }
void Synth::setDetuneCourse(int s, int i, int v) { setVoiceRPN(s, i, &voice::detune_course, 0x02, v); }
void Synth::setChannelVolume(int s, int i, int v) {
    // Checks whether the channel is being held silent. The range test has to precede the shift,
    // which is undefined for a negative channel or one of 32 and above. With channel 3 silenced,
    // bit 3 is set and the volume is stored without being sent.
    voice* found = findVoice(s, i);
    if (found != nullptr && found->channel >= 0 && found->channel < 32 && (silencedChannels >> found->channel & 1u)) {
        found->channel_volume = v;  // sent with the string's next note
        return;
    }
    // Not silenced, or no such voice; setVoiceCC handles both, doing nothing for the latter.
    setVoiceCC(s, i, &voice::channel_volume, 7, v);
}
// The controller numbers 5, 10 and 91 are the standard ones for portamento time, pan and reverb
// send. sendNoteOnSynth also sends controller 5 around legato notes, from the value stored here.
void Synth::setPortamentoTime(int s, int i, int v) { setVoiceCC(s, i, &voice::portamento_time, 5, v); }
void Synth::setPan(int s, int i, int v) { setVoiceCC(s, i, &voice::pan, 10, v); }
void Synth::setReverbSend(int s, int i, int v) { setVoiceCC(s, i, &voice::reverb_send, 91, v); }
void Synth::setFilterType(int s, int i, int v) { setVoiceCC(s, i, &voice::filter_type, 79, v); }
void Synth::setFilterAttack(int s, int i, int v) { setVoiceCC(s, i, &voice::filter_attack, 80, v); }
void Synth::setFilterDecay(int s, int i, int v) { setVoiceCC(s, i, &voice::filter_decay, 81, v); }
void Synth::setFilterRelease(int s, int i, int v) { setVoiceCC(s, i, &voice::filter_release, 82, v); }

// Takes a 14-bit position, 0..16383 with 8192 at rest, and not a 7-bit value. A gesture that
// drives the wheel comes through here too, so it overwrites the stored position.
void Synth::setPitchWheel(int s, int i, int value) {
    voice* v = findVoice(s, i);
    if (v == nullptr) return;
    v->pitch_wheel = value;
    midi.sendPitch(0, byte(v->channel), static_cast<std::uint32_t>(value));
}

// No message is needed, as the velocity travels with the voice's next note-on.
void Synth::setVoiceVelocity(int s, int i, int value) {
    if (voice* v = findVoice(s, i)) v->velocity = value;
}

// Routes the voice's channel to one effect block, or to none when on is false. The last data byte
// is the block index plus 1, or 0 for no block. Only the named block's flag is stored; the other
// flag is left as it is.
void Synth::setFxBlockOn(int s, int i, int blockIndex, bool on) {
    voice* v = findVoice(s, i);
    if (v == nullptr || block(blockIndex) == nullptr) return;
    // The chip keeps one routing per channel: the last message wins.
    const unsigned char msg[11] = {0xF0, 0x41, 0x00, 0x42, 0x12, 0x40,
                                   static_cast<unsigned char>(0x40 + (v->channel & 0x0F)), 0x22,
                                   static_cast<unsigned char>(on ? blockIndex + 1 : 0), 0x00, 0xF7};
    // The message has room for four channel bits, so channels 1 and 17 both write 0x41. The full
    // channel is passed along as well, to tell the two apart.
    midi.sendSysexToChannel(0, msg, 11, byte(v->channel));
    (blockIndex == 0 ? v->fxb0_on : v->fxb1_on) = on;
}

// Sends a voice's stored values to the synthesizer again, using the ordinary setters so that each
// value takes its usual message. An unknown voice is ignored.
void Synth::SendParamToSynth(int s, int i) {
    voice* v = findVoice(s, i);
    if (v == nullptr) return;
    // A copy, because the setters write into the voice while the values are being read. What is
    // sent is thus what was stored on entry.
    const voice stored = *v;
    // Sets the same channel again for its side effect: it clears the silenced state, so that the
    // channel volume sent below is not held back.
    setChannel(s, i, stored.channel);
    setWave(s, i, stored.wave);
    // Every value again, in the order a preset's voice is applied.
    inLoadOrder(kVoiceParameters, [&](const VoiceParameter& p) {
        // Rows without a setter are passed over, as there is nothing to call for them.
        if (p.set != nullptr) applyParameter(*this, p, stored.*p.field, s, i);
    });
    // At most one routing is sent, and block 0 wins if both flags are set. Sending an off for the
    // other block would cancel it, as off routes the channel to no block.
    if (stored.fxb0_on)
        setFxBlockOn(s, i, 0, true);
    else if (stored.fxb1_on)
        setFxBlockOn(s, i, 1, true);
}
