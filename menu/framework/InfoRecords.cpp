/*
 * Copies one voice of the sound setting into a synth screen slot's record, each value cut to a
 * single byte.
 */
#include "menu/framework/InfoRecords.h"

namespace {

unsigned char byte(int v) { return static_cast<unsigned char>(v); }

}  // namespace

void FillVoiceInfo(const voice& v, __VOICE_INFO& out) {
    out.present = 1;
    // With both flags set, block 0 wins.
    out.fxRoute = v.fxb0_on ? 1 : v.fxb1_on ? 2 : 0;
    out.wave = byte(v.wave);
    // The order is that of the record's positions; a wheel of 8192 becomes 64, a filter type of 3
    // becomes 36.
    const int params[21] = {v.amplitude_attack, v.amplitude_decay, v.amplitude_release, v.filter_frequency,
                            v.filter_resonance, v.detune_course,   v.detune_fine,       v.vibrate_rate,
                            v.vibrate_depth,    v.vibrate_delay,   v.portamento_time,   v.pan,
                            v.pitch_bend_semitones, v.pitch_wheel / 128, v.velocity, v.reverb_send,
                            v.channel_volume,   18 * v.filter_type - 18, v.filter_attack, v.filter_decay,
                            v.filter_release};
    for (int i = 0; i < 21; ++i) out.params[i] = byte(params[i]);
}
