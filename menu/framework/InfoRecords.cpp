#include "menu/framework/InfoRecords.h"

namespace {

unsigned char byte(int v) { return static_cast<unsigned char>(v); }

// A record's block as an index into the setting's blocks: anything but 1
// is block 0, as the screens read their radios.
const fx_block& blockOf(const synth_setting& s, unsigned char block) { return s.fx[block == 1 ? 1 : 0]; }

}  // namespace

void FillVoiceInfo(const voice& v, __VOICE_INFO& out) {
    out.present = 1;
    out.fxRoute = v.fxb0_on ? 1 : v.fxb1_on ? 2 : 0;
    out.wave = byte(v.wave);
    const int params[21] = {v.amplitude_attack, v.amplitude_decay, v.amplitude_release, v.filter_frequency,
                            v.filter_resonance, v.detune_course,   v.detune_fine,       v.vibrate_rate,
                            v.vibrate_depth,    v.vibrate_delay,   v.portamento_time,   v.pan,
                            v.pitch_bend_semitones, v.pitch_wheel / 128, v.velocity, v.reverb_send,
                            v.channel_volume,   18 * v.filter_type - 18, v.filter_attack, v.filter_decay,
                            v.filter_release};
    for (int i = 0; i < 21; ++i) out.params[i] = byte(params[i]);
}

void FillDistortionInfo(const synth_setting& s, __DISTORTION_INFO& out) {
    const distortion_t& d = blockOf(s, out.block).distortion;
    out.on = d.on ? 1 : 0;
    out.type = byte(d.type);
    out.drive = byte(d.drive);
    out.tone = byte(d.tone);
    out.level = byte(d.level);
    out.noiseReduction = byte(d.noise_reduction);
    out.booster = byte(d.booster * 32);
}

void FillBitCrusherInfo(const synth_setting& s, __BITCRUSHER_INFO& out) {
    const bitcrusher_t& b = blockOf(s, out.block).bitcrusher;
    out.on = b.on ? 1 : 0;
    out.bitResolution = byte(b.bitresolution);
    out.downsampling = byte(b.downsampling);
}

void FillCompressionInfo(const synth_setting& s, __COMPRESSION_INFO& out) {
    const compression_t& c = blockOf(s, out.block).compression;
    out.on = c.on ? 1 : 0;
    out.knee = byte(c.knee);
    out.attack = byte(c.attack);
    out.release = byte(c.release);
    out.boost = byte(c.boost);
    out.threshold = byte(c.threshold);
    out.ratio = byte(c.ratio);
}

void FillDelayInfo(const synth_setting& s, __DELAY_INFO& out) {
    const delay_t& d = blockOf(s, out.block).delay;
    out.on = d.on ? 1 : 0;
    out.mode = byte(d.mode);
    out.preLowpass = byte(d.pre_lp);
    out.time = byte(d.time);
    out.level = byte(d.level);
    out.feedback = byte(d.feedback);
    out.feedbackFilter = byte(d.feedback_filter);
}

void FillModulationInfo(const synth_setting& s, __MODULATION_INFO& out) {
    const modulation_t& m = blockOf(s, out.block).modulation;
    out.on = m.on ? 1 : 0;
    out.type = byte(m.type);
    out.rate = byte(m.rate);
    out.depth = byte(m.depth);
    out.level = byte(m.level);
    out.chorusFeedback = byte(m.chorus_feedback);
    out.feedbackFilter = byte(m.delay_feedback_filter);
    out.shape = byte(m.tremolo);
    out.chorusTime = byte(m.chorus_delay_time);
}

void FillReverbInfo(const synth_setting& s, __REVERB_INFO& out) {
    const reverb_t& r = s.reverb;
    out.type = byte(r.type);
    out.preLowpass = byte(r.pre_lpf);
    out.character = 0;  // the setting keeps no character value
    out.level = byte(r.level);
    out.time = byte(r.time);
    out.delayFeedback = byte(r.delay_feedback);
    out.preDelay = byte(r.pre_delay_time);
}

void FillMixerInfo(const synth_setting& s, __MIXER_INFO& out) {
    const mixer_t& m = blockOf(s, out.block).mixer;
    out.lowCut = byte(m.low_cut_filter_frequency);
    out.highCut = byte(m.high_cut_filter_frequency);
    out.inputGain = byte(m.input_gain);
    out.level = byte(m.output_level);
    out.reverbSend = byte(m.reverb_send);
    out.pan = byte(m.pan);
}

void FillEqInfo(const synth_setting& s, __EQ_INFO& out) {
    const equalizer_t& e = s.equalizer;
    out = __EQ_INFO{byte(e.lowest.gain),  byte(e.lowest.frequency),  byte(e.low_mid_q),
                    byte(e.lower.gain),   byte(e.lower.frequency),   byte(e.higher.gain),
                    byte(e.higher.frequency), byte(e.high_mid_q),   byte(e.highest.gain),
                    byte(e.highest.frequency), static_cast<unsigned char>(e.on ? 1 : 0)};
}
