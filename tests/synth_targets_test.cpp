// Every parameter setter and every control target code: the message each
// sends and the field each stores, in one table. A setter is called
// directly, and the target code that names it drives it through an
// assignment, as a gesture would; both must give the same bytes and the same
// stored value. Values are 100 on effect block 1 and on voice 0 of string 3
// (channel 0), so that a wrong block, field or parameter number shows. The
// engine starts from its reset values (modulation type 1, reverb level 64,
// master volume 64).
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "SynthFixture.h"

namespace {

// One row of the table: the call to make, the bytes that must appear on the link and the value
// that must be stored afterwards. The same row serves the direct test and the one that goes
// through sendToEffect, so its members have to describe a single outcome that both paths reach.
struct Target {
    // Ends up in the test name, so it must be unique in the table and made of letters, digits and
    // underscores only.
    const char* name;
    // It is narrowed to an unsigned char later, so a driven row needs a value in 1..255. Rows with
    // 0, such as Wave or MasterVolume, are dropped by driven() and run through their setter only.
    // When a row takes a new code, that code must also leave the list in
    // CodesWithoutATargetDoNothing if it is there.
    int code;  // the target code that drives the setter, 0 when none does
    // In a row with a code, the argument must equal what the assignment path works out for that
    // target, since both tests share wire and storedValue. That is 100 for plain parameters, true
    // for switches and 12900 for the pitch wheel.
    std::function<void(Synth&)> set;
    // The value sent can differ from the value stored: bit resolution 100 goes out as 4 and
    // downsampling 100 as 13. Switching modulation on sends 1 because that is the stored type, not
    // because the flag is 1. The two velocity rows add nothing to the Wire, so for them the link
    // has to stay silent.
    std::function<void(Wire&)> wire;
    // Has to be set in every row, because expectSentAndStored() calls it without testing it first
    // and an empty std::function would throw. Not all values live in setting: the master volume is
    // read through getMasterVolume() and the velocity of a string from stringVelocity.
    std::function<int(const Synth&)> stored;
    // Flags are converted to int, so a switch that is on reads as 1. FxBlock1On packs two flags
    // into one number, fxb1_on * 10 + fxb0_on, and its 10 means that block 1 went on while block 0
    // stayed off.
    int storedValue;
};

// Lets googletest show a failing row by its name instead of dumping the bytes of its std::function
// members.
void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

// Valid only once SetUp has inserted a voice on string 3, because it indexes the first voice
// without a check.
const voice& v(const Synth& s) { return s.setting.voices[3][0]; }

// The first NRPN number tells the groups apart: 0x3B for effect block 1, 0x37 for the equalizer
// and the volumes, 0x01 for a voice. ReverbTypeResendsTheOthers expects the new type and then the
// five other reverb parameters, with 64 for the level and 0 for the rest, because nothing was set
// before. SynthesizerVolumeStoresNothing reads the master volume after the call and expects the
// untouched 64, so it would fail if that setter began to write there.
const Target kTargets[] = {
    {"DistortionOn", 1, [](Synth& s) { s.setDistortionOn(1, true); }, [](Wire& w) { w.nrpn(0, 0x3B, 0x61, 1); },
     [](const Synth& s) { return int(s.setting.fx[1].distortion.on); }, 1},
    {"DistortionType", 2, [](Synth& s) { s.setDistortionType(1, 100); }, [](Wire& w) { w.nrpn(0, 0x3B, 0x60, 100); },
     [](const Synth& s) { return s.setting.fx[1].distortion.type; }, 100},
    {"DistortionLevel", 3, [](Synth& s) { s.setDistortionLevel(1, 100); }, [](Wire& w) { w.nrpn(0, 0x3B, 0x66, 100); },
     [](const Synth& s) { return s.setting.fx[1].distortion.level; }, 100},
    {"DistortionDrive", 4, [](Synth& s) { s.setDistortionDrive(1, 100); }, [](Wire& w) { w.nrpn(0, 0x3B, 0x62, 100); },
     [](const Synth& s) { return s.setting.fx[1].distortion.drive; }, 100},
    {"DistortionTone", 5, [](Synth& s) { s.setDistortionTone(1, 100); }, [](Wire& w) { w.nrpn(0, 0x3B, 0x64, 100); },
     [](const Synth& s) { return s.setting.fx[1].distortion.tone; }, 100},
    {"DistortionNoiseReduction", 0, [](Synth& s) { s.setDistortionNoiseReduction(1, 100); },
     [](Wire& w) { w.nrpn(0, 0x3B, 0x68, 100); },
     [](const Synth& s) { return s.setting.fx[1].distortion.noise_reduction; }, 100},
    {"DistortionBooster", 0, [](Synth& s) { s.setDistortionBooster(1, 100); },
     [](Wire& w) { w.nrpn(0, 0x3B, 0x69, 100); }, [](const Synth& s) { return s.setting.fx[1].distortion.booster; },
     100},
    {"CompressorOn", 6, [](Synth& s) { s.setCompressorOn(1, true); }, [](Wire& w) { w.nrpn(0, 0x3B, 0x41, 1); },
     [](const Synth& s) { return int(s.setting.fx[1].compression.on); }, 1},
    {"CompressorAttack", 7, [](Synth& s) { s.setCompressorAttack(1, 100); },
     [](Wire& w) { w.nrpn(0, 0x3B, 0x42, 100); }, [](const Synth& s) { return s.setting.fx[1].compression.attack; },
     100},
    {"CompressorRelease", 8, [](Synth& s) { s.setCompressorRelease(1, 100); },
     [](Wire& w) { w.nrpn(0, 0x3B, 0x43, 100); }, [](const Synth& s) { return s.setting.fx[1].compression.release; },
     100},
    {"CompressorThreshold", 9, [](Synth& s) { s.setCompressorThreshold(1, 100); },
     [](Wire& w) { w.nrpn(0, 0x3B, 0x44, 100); }, [](const Synth& s) { return s.setting.fx[1].compression.threshold; },
     100},
    {"CompressorRatio", 10, [](Synth& s) { s.setCompressorRatio(1, 100); }, [](Wire& w) { w.nrpn(0, 0x3B, 0x45, 100); },
     [](const Synth& s) { return s.setting.fx[1].compression.ratio; }, 100},
    {"CompressorBoost", 11, [](Synth& s) { s.setCompressorBoost(1, 100); }, [](Wire& w) { w.nrpn(0, 0x3B, 0x46, 100); },
     [](const Synth& s) { return s.setting.fx[1].compression.boost; }, 100},
    {"CompressorKnee", 12, [](Synth& s) { s.setCompressorKnee(1, 100); }, [](Wire& w) { w.nrpn(0, 0x3B, 0x47, 100); },
     [](const Synth& s) { return s.setting.fx[1].compression.knee; }, 100},
    {"ModulationType", 13, [](Synth& s) { s.setModulationType(1, 100); }, [](Wire& w) { w.nrpn(0, 0x3B, 0x30, 100); },
     [](const Synth& s) { return s.setting.fx[1].modulation.type; }, 100},
    {"ModulationLevel", 14, [](Synth& s) { s.setModulationLevel(1, 100); }, [](Wire& w) { w.nrpn(0, 0x3B, 0x31, 100); },
     [](const Synth& s) { return s.setting.fx[1].modulation.level; }, 100},
    {"ModulationChorusDelayTime", 15, [](Synth& s) { s.setModulationChorusDelayTime(1, 100); },
     [](Wire& w) { w.nrpn(0, 0x3B, 0x32, 100); },
     [](const Synth& s) { return s.setting.fx[1].modulation.chorus_delay_time; }, 100},
    {"ModulationChorusFeedback", 16, [](Synth& s) { s.setModulationChorusFeedback(1, 100); },
     [](Wire& w) { w.nrpn(0, 0x3B, 0x33, 100); },
     [](const Synth& s) { return s.setting.fx[1].modulation.chorus_feedback; }, 100},
    {"ModulationChorusHpf", 17, [](Synth& s) { s.setModulationChorusHpf(1, 100); },
     [](Wire& w) { w.nrpn(0, 0x3B, 0x34, 100); }, [](const Synth& s) { return s.setting.fx[1].modulation.chorus_hpf; },
     100},
    {"ModulationDelayFeedbackFilter", 18, [](Synth& s) { s.setModulationDelayFeedbackFilter(1, 100); },
     [](Wire& w) { w.nrpn(0, 0x3B, 0x35, 100); },
     [](const Synth& s) { return s.setting.fx[1].modulation.delay_feedback_filter; }, 100},
    {"ModulationRate", 19, [](Synth& s) { s.setModulationRate(1, 100); }, [](Wire& w) { w.nrpn(0, 0x3B, 0x36, 100); },
     [](const Synth& s) { return s.setting.fx[1].modulation.rate; }, 100},
    {"ModulationDepth", 20, [](Synth& s) { s.setModulationDepth(1, 100); }, [](Wire& w) { w.nrpn(0, 0x3B, 0x37, 100); },
     [](const Synth& s) { return s.setting.fx[1].modulation.depth; }, 100},
    {"ModulationTremolo", 21, [](Synth& s) { s.setModulationTremolo(1, 100); },
     [](Wire& w) { w.nrpn(0, 0x3B, 0x38, 100); }, [](const Synth& s) { return s.setting.fx[1].modulation.tremolo; },
     100},
    {"ModulationOnSendsTheStoredType", 131, [](Synth& s) { s.setModulationOn(1, true); },
     [](Wire& w) { w.nrpn(0, 0x3B, 0x30, 1); }, [](const Synth& s) { return int(s.setting.fx[1].modulation.on); }, 1},
    {"DelayOn", 22, [](Synth& s) { s.setDelayOn(1, true); }, [](Wire& w) { w.nrpn(0, 0x3B, 0x59, 1); },
     [](const Synth& s) { return int(s.setting.fx[1].delay.on); }, 1},
    {"DelayMode", 23, [](Synth& s) { s.setDelayMode(1, 100); }, [](Wire& w) { w.nrpn(0, 0x3B, 0x5A, 100); },
     [](const Synth& s) { return s.setting.fx[1].delay.mode; }, 100},
    {"DelayPreLp", 24, [](Synth& s) { s.setDelayPreLp(1, 100); }, [](Wire& w) { w.nrpn(0, 0x3B, 0x5B, 100); },
     [](const Synth& s) { return s.setting.fx[1].delay.pre_lp; }, 100},
    {"DelayLevel", 25, [](Synth& s) { s.setDelayLevel(1, 100); }, [](Wire& w) { w.nrpn(0, 0x3B, 0x5C, 100); },
     [](const Synth& s) { return s.setting.fx[1].delay.level; }, 100},
    {"DelayTime", 26, [](Synth& s) { s.setDelayTime(1, 100); }, [](Wire& w) { w.nrpn(0, 0x3B, 0x5D, 100); },
     [](const Synth& s) { return s.setting.fx[1].delay.time; }, 100},
    {"DelayFeedback", 27, [](Synth& s) { s.setDelayFeedback(1, 100); }, [](Wire& w) { w.nrpn(0, 0x3B, 0x5E, 100); },
     [](const Synth& s) { return s.setting.fx[1].delay.feedback; }, 100},
    {"DelayFeedbackFilter", 28, [](Synth& s) { s.setDelayFeedbackFilter(1, 100); },
     [](Wire& w) { w.nrpn(0, 0x3B, 0x5F, 100); }, [](const Synth& s) { return s.setting.fx[1].delay.feedback_filter; },
     100},
    {"ReverbTypeResendsTheOthers", 29, [](Synth& s) { s.setReverbType(100); },
     [](Wire& w) { w.gs(0x30, 100).gs(0x32, 0).gs(0x33, 64).gs(0x34, 0).gs(0x35, 0).gs(0x37, 0); },
     [](const Synth& s) { return s.setting.reverb.type; }, 100},
    {"ReverbPreLpf", 31, [](Synth& s) { s.setReverbPreLpf(100); }, [](Wire& w) { w.gs(0x32, 100); },
     [](const Synth& s) { return s.setting.reverb.pre_lpf; }, 100},
    {"ReverbLevel", 32, [](Synth& s) { s.setReverbLevel(100); }, [](Wire& w) { w.gs(0x33, 100); },
     [](const Synth& s) { return s.setting.reverb.level; }, 100},
    {"ReverbTime", 33, [](Synth& s) { s.setReverbTime(100); }, [](Wire& w) { w.gs(0x34, 100); },
     [](const Synth& s) { return s.setting.reverb.time; }, 100},
    {"ReverbDelayFeedback", 34, [](Synth& s) { s.setReverbDelayFeedback(100); }, [](Wire& w) { w.gs(0x35, 100); },
     [](const Synth& s) { return s.setting.reverb.delay_feedback; }, 100},
    {"ReverbPreDelay", 35, [](Synth& s) { s.setReverbPreDelay(100); }, [](Wire& w) { w.gs(0x37, 100); },
     [](const Synth& s) { return s.setting.reverb.pre_delay_time; }, 100},
    {"EQLowestBandGain", 36, [](Synth& s) { s.setEQLowestBandGain(100); }, [](Wire& w) { w.nrpn(0, 0x37, 0x08, 100); },
     [](const Synth& s) { return s.setting.equalizer.lowest.gain; }, 100},
    {"EQLowerBandGain", 37, [](Synth& s) { s.setEQLowerBandGain(100); }, [](Wire& w) { w.nrpn(0, 0x37, 0x09, 100); },
     [](const Synth& s) { return s.setting.equalizer.lower.gain; }, 100},
    {"EQHigherBandGain", 38, [](Synth& s) { s.setEQHigherBandGain(100); }, [](Wire& w) { w.nrpn(0, 0x37, 0x0A, 100); },
     [](const Synth& s) { return s.setting.equalizer.higher.gain; }, 100},
    {"EQHighestBandGain", 39, [](Synth& s) { s.setEQHighestBandGain(100); },
     [](Wire& w) { w.nrpn(0, 0x37, 0x0B, 100); }, [](const Synth& s) { return s.setting.equalizer.highest.gain; }, 100},
    {"EQLowestBandFrequency", 40, [](Synth& s) { s.setEQLowestBandFrequency(100); },
     [](Wire& w) { w.nrpn(0, 0x37, 0x0C, 100); }, [](const Synth& s) { return s.setting.equalizer.lowest.frequency; },
     100},
    {"EQLowerBandFrequency", 41, [](Synth& s) { s.setEQLowerBandFrequency(100); },
     [](Wire& w) { w.nrpn(0, 0x37, 0x0D, 100); }, [](const Synth& s) { return s.setting.equalizer.lower.frequency; },
     100},
    {"EQHigherBandFrequency", 42, [](Synth& s) { s.setEQHigherBandFrequency(100); },
     [](Wire& w) { w.nrpn(0, 0x37, 0x0E, 100); }, [](const Synth& s) { return s.setting.equalizer.higher.frequency; },
     100},
    {"EQHighestBandFrequency", 43, [](Synth& s) { s.setEQHighestBandFrequency(100); },
     [](Wire& w) { w.nrpn(0, 0x37, 0x0F, 100); }, [](const Synth& s) { return s.setting.equalizer.highest.frequency; },
     100},
    {"EQLowMidQ", 44, [](Synth& s) { s.setEQLowMidQ(100); }, [](Wire& w) { w.nrpn(0, 0x37, 0x01, 100); },
     [](const Synth& s) { return s.setting.equalizer.low_mid_q; }, 100},
    {"EQHighMidQ", 45, [](Synth& s) { s.setEQHighMidQ(100); }, [](Wire& w) { w.nrpn(0, 0x37, 0x02, 100); },
     [](const Synth& s) { return s.setting.equalizer.high_mid_q; }, 100},
    {"EQOnSendsTwo", 0, [](Synth& s) { s.setEQOn(true); }, [](Wire& w) { w.nrpn(0, 0x37, 0x55, 2); },
     [](const Synth& s) { return int(s.setting.equalizer.on); }, 1},
    {"SynthesizerVolumeStoresNothing", 0, [](Synth& s) { s.setSynthesizerVolume(100); },
     [](Wire& w) { w.nrpn(0, 0x37, 0x07, 100); }, [](const Synth& s) { return s.getMasterVolume(); }, 64},
    {"MasterVolume", 0, [](Synth& s) { s.setMasterVolume(100); }, [](Wire& w) { w.nrpn(0, 0x37, 0x5E, 100); },
     [](const Synth& s) { return s.getMasterVolume(); }, 100},
    {"MixerLowCutFilterFrequency", 46, [](Synth& s) { s.setMixerLowCutFilterFrequency(1, 100); },
     [](Wire& w) { w.nrpn(0, 0x3B, 0x22, 100); },
     [](const Synth& s) { return s.setting.fx[1].mixer.low_cut_filter_frequency; }, 100},
    {"MixerHighCutFilterFrequency", 47, [](Synth& s) { s.setMixerHighCutFilterFrequency(1, 100); },
     [](Wire& w) { w.nrpn(0, 0x3B, 0x23, 100); },
     [](const Synth& s) { return s.setting.fx[1].mixer.high_cut_filter_frequency; }, 100},
    {"MixerInputGain", 48, [](Synth& s) { s.setMixerInputGain(1, 100); }, [](Wire& w) { w.nrpn(0, 0x3B, 0x21, 100); },
     [](const Synth& s) { return s.setting.fx[1].mixer.input_gain; }, 100},
    {"MixerOutputLevel", 49, [](Synth& s) { s.setMixerOutputLevel(1, 100); },
     [](Wire& w) { w.nrpn(0, 0x3B, 0x2A, 100); }, [](const Synth& s) { return s.setting.fx[1].mixer.output_level; },
     100},
    {"MixerPan", 50, [](Synth& s) { s.setMixerPan(1, 100); }, [](Wire& w) { w.nrpn(0, 0x3B, 0x2B, 100); },
     [](const Synth& s) { return s.setting.fx[1].mixer.pan; }, 100},
    {"MixerReverbSend", 51, [](Synth& s) { s.setMixerReverbSend(1, 100); }, [](Wire& w) { w.nrpn(0, 0x3B, 0x2D, 100); },
     [](const Synth& s) { return s.setting.fx[1].mixer.reverb_send; }, 100},
    {"BitCrusherOn", 52, [](Synth& s) { s.setBitCrusherOn(1, true); }, [](Wire& w) { w.nrpn(0, 0x3B, 0x24, 1); },
     [](const Synth& s) { return int(s.setting.fx[1].bitcrusher.on); }, 1},
    {"BitcrusherBitResolution", 53, [](Synth& s) { s.setBitcrusherBitResolution(1, 100); },
     [](Wire& w) { w.nrpn(0, 0x3B, 0x25, 4); }, [](const Synth& s) { return s.setting.fx[1].bitcrusher.bitresolution; },
     100},
    {"BitcrusherDownsampling", 54, [](Synth& s) { s.setBitcrusherDownsampling(1, 100); },
     [](Wire& w) { w.nrpn(0, 0x3B, 0x26, 13); }, [](const Synth& s) { return s.setting.fx[1].bitcrusher.downsampling; },
     100},
    {"AmpEnvAttack", 60, [](Synth& s) { s.setAmpEnvAttack(3, 0, 100); }, [](Wire& w) { w.nrpn(0, 0x01, 0x63, 100); },
     [](const Synth& s) { return v(s).amplitude_attack; }, 100},
    {"AmpEnvDecay", 61, [](Synth& s) { s.setAmpEnvDecay(3, 0, 100); }, [](Wire& w) { w.nrpn(0, 0x01, 0x64, 100); },
     [](const Synth& s) { return v(s).amplitude_decay; }, 100},
    {"AmpEnvRelease", 62, [](Synth& s) { s.setAmpEnvRelease(3, 0, 100); }, [](Wire& w) { w.nrpn(0, 0x01, 0x66, 100); },
     [](const Synth& s) { return v(s).amplitude_release; }, 100},
    {"FilterFrequency", 63, [](Synth& s) { s.setFilterFrequency(3, 0, 100); },
     [](Wire& w) { w.nrpn(0, 0x01, 0x20, 100); }, [](const Synth& s) { return v(s).filter_frequency; }, 100},
    {"FilterResonance", 64, [](Synth& s) { s.setFilterResonance(3, 0, 100); },
     [](Wire& w) { w.nrpn(0, 0x01, 0x21, 100); }, [](const Synth& s) { return v(s).filter_resonance; }, 100},
    {"DetuneCourse", 65, [](Synth& s) { s.setDetuneCourse(3, 0, 100); }, [](Wire& w) { w.rpn(0, 0x00, 0x02, 100); },
     [](const Synth& s) { return v(s).detune_course; }, 100},
    {"DetuneFine", 66, [](Synth& s) { s.setDetuneFine(3, 0, 100); }, [](Wire& w) { w.rpn(0, 0x00, 0x01, 100); },
     [](const Synth& s) { return v(s).detune_fine; }, 100},
    {"VibrateRate", 67, [](Synth& s) { s.setVibrateRate(3, 0, 100); }, [](Wire& w) { w.nrpn(0, 0x01, 0x08, 100); },
     [](const Synth& s) { return v(s).vibrate_rate; }, 100},
    {"VibrateDepth", 68, [](Synth& s) { s.setVibrateDepth(3, 0, 100); }, [](Wire& w) { w.nrpn(0, 0x01, 0x09, 100); },
     [](const Synth& s) { return v(s).vibrate_depth; }, 100},
    {"VibrateDelay", 69, [](Synth& s) { s.setVibrateDelay(3, 0, 100); }, [](Wire& w) { w.nrpn(0, 0x01, 0x0A, 100); },
     [](const Synth& s) { return v(s).vibrate_delay; }, 100},
    {"ChannelVolume", 70, [](Synth& s) { s.setChannelVolume(3, 0, 100); }, [](Wire& w) { w.cc(0, 7, 100); },
     [](const Synth& s) { return v(s).channel_volume; }, 100},
    {"PortamentoTime", 71, [](Synth& s) { s.setPortamentoTime(3, 0, 100); }, [](Wire& w) { w.cc(0, 5, 100); },
     [](const Synth& s) { return v(s).portamento_time; }, 100},
    {"Pan", 72, [](Synth& s) { s.setPan(3, 0, 100); }, [](Wire& w) { w.cc(0, 10, 100); },
     [](const Synth& s) { return v(s).pan; }, 100},
    {"PitchBendSemitones", 73, [](Synth& s) { s.setPitchBendSemitones(3, 0, 100); },
     [](Wire& w) { w.rpn(0, 0x00, 0x00, 100); }, [](const Synth& s) { return v(s).pitch_bend_semitones; }, 100},
    {"PitchWheelFollowsTheRawValue", 74, [](Synth& s) { s.setPitchWheel(3, 0, 12900); },
     [](Wire& w) { w.pitch(0, 12900); }, [](const Synth& s) { return v(s).pitch_wheel; }, 12900},
    {"VoiceVelocityStoresOnly", 75, [](Synth& s) { s.setVoiceVelocity(3, 0, 100); }, [](Wire& w) { (void)w; },
     [](const Synth& s) { return v(s).velocity; }, 100},
    {"ReverbSend", 76, [](Synth& s) { s.setReverbSend(3, 0, 100); }, [](Wire& w) { w.cc(0, 91, 100); },
     [](const Synth& s) { return v(s).reverb_send; }, 100},
    {"FilterType", 77, [](Synth& s) { s.setFilterType(3, 0, 100); }, [](Wire& w) { w.cc(0, 79, 100); },
     [](const Synth& s) { return v(s).filter_type; }, 100},
    {"FilterAttack", 78, [](Synth& s) { s.setFilterAttack(3, 0, 100); }, [](Wire& w) { w.cc(0, 80, 100); },
     [](const Synth& s) { return v(s).filter_attack; }, 100},
    {"FilterDecay", 79, [](Synth& s) { s.setFilterDecay(3, 0, 100); }, [](Wire& w) { w.cc(0, 81, 100); },
     [](const Synth& s) { return v(s).filter_decay; }, 100},
    {"FilterRelease", 80, [](Synth& s) { s.setFilterRelease(3, 0, 100); }, [](Wire& w) { w.cc(0, 82, 100); },
     [](const Synth& s) { return v(s).filter_release; }, 100},
    {"Wave", 0, [](Synth& s) { s.setWave(3, 0, 100); }, [](Wire& w) { w.program(0, 0, 100); },
     [](const Synth& s) { return v(s).wave; }, 100},
    {"FxBlock1On", 0, [](Synth& s) { s.setFxBlockOn(3, 0, 1, true); }, [](Wire& w) { w.routing(0, 2); },
     [](const Synth& s) { return int(v(s).fxb1_on) * 10 + int(v(s).fxb0_on); }, 10},
    {"MidiVelocityOfTheString", 81, [](Synth& s) { s.setVelocity(3, 100); }, [](Wire& w) { (void)w; },
     [](const Synth& s) { return int(s.stringVelocity[3]); }, 100},
};

// Holds the preparation and the checks that the suites below share. googletest builds a new
// fixture object for each row and runs SetUp again, so the rows do not have to run in table order.
class Targets : public SynthFixture, public ::testing::WithParamInterface<Target> {
protected:
    void SetUp() override {
        SynthFixture::SetUp();
        // The voice rows address string 3, index 0, so that voice must exist before a row runs. As
        // the first voice inserted, it gets channel 0.
        synth->insertNewVoice(3, 0);
        // The expected bytes of the voice rows are written for channel 0. A fatal failure in SetUp
        // makes googletest skip the test body, so a change in channel numbering is reported here
        // and not as a puzzling byte difference.
        ASSERT_EQ(v(*synth).channel, 0);
        // Both captures are read and thrown away, so that the checks see only what the row itself
        // causes.
        linkBytes();
        outBytes();
    }
    // Runs after the action under test and does not depend on how it was triggered, which lets the
    // setter suite and the target suite share it. It needs a current row, so a TEST_F cannot use
    // it. Reading a capture empties it, so a second call in one test would find no bytes to match.
    void expectSentAndStored() {
        Wire w = linkWire();
        GetParam().wire(w);
        // The checks here are EXPECTs, so a single run reports wrong bytes and a wrong stored
        // value together.
        EXPECT_EQ(streamDifference(linkBytes(), w.bytes), "");
        // The second output must stay silent for every row, whatever went out on the link.
        EXPECT_EQ(streamDifference(outBytes(), {}), "");
        EXPECT_EQ(GetParam().stored(*synth), GetParam().storedValue);
    }
};

// Covers the whole table, including the rows without a target code.
TEST_P(Targets, SetterSendsAndStores) {
    GetParam().set(*synth);
    expectSentAndStored();
}

// The rows that a target code names.
std::vector<Target> driven() {
    std::vector<Target> rows;
    // Copies the matching rows in table order, so a new row with a code joins the driven suite
    // without being registered anywhere else.
    for (const Target& t : kTargets)
        if (t.code != 0) rows.push_back(t);
    return rows;
}

// A suite of its own, because an instantiation feeds its list to all TEST_P bodies of a suite, and
// the list for this test must leave out rows with code 0. SetUp and the checks are inherited.
class DrivenTargets : public Targets {};

TEST_P(DrivenTargets, TargetCodeDrivesTheSetter) {
    // The empty braces initialize the members that are not assigned below, so the call does not
    // read indeterminate values.
    assignable_effect record{};
    record.name = static_cast<unsigned char>(GetParam().code);
    // Block, string and index are filled in for each row, whether it belongs to an effect block or
    // to a voice. They name the same block 1 and the same voice 0 of string 3 as the setters in
    // the table; otherwise the stored check would read a field that the assignment never touched.
    record.fxb = 1;
    record.string = 3;
    record.index = 0;
    // 1638400 / 127 is 12900 with a remainder of 100, and the row expects that remainder to be
    // dropped. 12900 is also 100 * 128 + 100, so both 7-bit halves of the wheel value are 100.
    // Switch rows get the same input and expect their flag to be on.
    synth->sendToEffect(&record, 100, 127);  // 127 * 100 / 127 = 100; the pitch wheel gets 100 * 16384 / 127
    expectSentAndStored();
}

// The last argument names each test after its row, for example
// Table/Targets.SetterSendsAndStores/DistortionOn, so a single row can be chosen with
// --gtest_filter.
INSTANTIATE_TEST_SUITE_P(Table, Targets, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });
// The prefix Table can appear again because the suite is a different one. driven() returns a
// temporary vector, which is fine here because ValuesIn copies the elements.
INSTANTIATE_TEST_SUITE_P(Table, DrivenTargets, ::testing::ValuesIn(driven()),
                         [](const auto& info) { return std::string(info.param.name); });

// Reuses the SetUp of Targets but is run with TEST_F, so there is no current row and GetParam()
// must not be called. This works only as long as SetUp itself stays free of GetParam(), and it is
// why the test below makes its own checks.
class NoTarget : public Targets {};

TEST_F(NoTarget, CodesWithoutATargetDoNothing) {
    // Copied after SetUp, so the inserted voice belongs to the state that must come through the
    // loop unchanged.
    const synth_setting before = synth->setting;
    // The codes sit around those of the table: 30 between 29 and 31, 55 and 59 at the two ends of
    // the gap between 54 and 60, 84 above 81, and 130 and 132 on either side of 131. 0 and 255 are
    // the limits of a byte.
    for (int code : {0, 30, 55, 59, 84, 130, 132, 255}) {
        assignable_effect record{};
        record.name = static_cast<unsigned char>(code);
        // Block 1 and string 3 exist, and index keeps the 0 from the braces. If nothing happens,
        // the reason is therefore the code and not an invalid block or voice, which would also be
        // ignored.
        record.fxb = 1;
        record.string = 3;
        // The same input as in the driven suite, where it gives the known codes their expected
        // values.
        synth->sendToEffect(&record, 100, 127);
    }
    // The captures gather bytes until they are read, so one check after the loop covers all the
    // codes. A failure does not tell which code sent something; shortening the list narrows it
    // down.
    EXPECT_EQ(streamDifference(linkBytes(), {}), "");
    EXPECT_EQ(streamDifference(outBytes(), {}), "");
    // Compares the setting as a whole instead of one field per row, since a code without a target
    // has no field of its own to look at.
    EXPECT_TRUE(synth->setting == before);
}

}  // namespace
