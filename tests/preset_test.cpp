/*
 * Saves, loads and deletes preset files through the synthesizer engine and checks the file text,
 * the setting in memory, the printed line and the bytes sent to the synthesizer. A test either
 * fills the engine through its setters and saves, or writes a preset file by hand and loads it,
 * then compares snapshots taken with GetCurrentSetting(). The tests on the Presets fixture share
 * one prepared engine, while the last two fixtures build their own Synth, one of them in a child
 * process. Byte checks first read the captured bytes once to empty them, so that only what follows
 * is compared.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "SynthFixture.h"
#include "main/Globals.h"

namespace {

// Reads in binary mode, so the text is compared exactly as it is on disk. A file that cannot be
// opened gives an empty string, which then fails the caller's comparison.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives each test an engine and an empty preset directory. The helpers return printed text instead
// of success flags, so that a test checks the wording and the outcome in one comparison.
class Presets : public SynthFixture {
protected:
    // The base class goes first, because it prepares the root that the directory is made in.
    // Without the directory a save fails, as SaveIntoAMissingDirectoryFailsAndSaysSo shows.
    void SetUp() override {
        SynthFixture::SetUp();
        root.makeDirs("presets");
    }
    // The absolute name the engine prints as well as the place on disk: "song1" becomes the root
    // followed by "/presets/song1.mz". The expected messages are built from it.
    std::string path(const std::string& name) const { return root.path() + "/presets/" + name + ".mz"; }
    // Saves the engine's own setting; returns what it printed.
    std::string save(const std::string& name) {
        // The setting is passed as a copy, in the way a caller outside the engine would hand one
        // over. Stop sounds are written from this copy, but control assignments come from the
        // engine itself.
        synth_setting copy;
        synth->GetCurrentSetting(&copy);
        // Google Test allows one stdout capture at a time, so every capture here is closed by its
        // matching call before the helper returns.
        testing::internal::CaptureStdout();
        synth->savePresetToFile(&copy, name);
        return testing::internal::GetCapturedStdout();
    }
    // Takes the name by reference on purpose: one test passes synth->presetName itself, and a
    // parameter taken by value would hide what happens when the load changes its own argument.
    std::string load(const std::string& name) {
        testing::internal::CaptureStdout();
        synth->loadPresetFromFile(name);
        return testing::internal::GetCapturedStdout();
    }
    // The engine's line is the only result: deleting a preset that does not exist prints the same
    // line as deleting one that does.
    std::string remove(const std::string& name) {
        testing::internal::CaptureStdout();
        synth->deletePresetFile(name);
        return testing::internal::GetCapturedStdout();
    }

    // A setting that uses every part of the model.
    void buildRichSetting() {
        // The volume stored in a preset is not the engine's master volume. This 93 goes into the
        // file, while getMasterVolume() is still expected to be 64 after the load.
        synth->setting.volume = 93;
        synth->setTuning(5, 26);
        synth->setMidiOutChannel(1, 7);
        synth->setEQOn(true);
        synth->setEQLowerBandGain(70);
        synth->setEQHighMidQ(12);
        synth->setReverbType(2);
        synth->setReverbPreDelay(33);
        synth->setDistortionOn(1, true);
        synth->setDistortionDrive(1, 99);
        synth->setDistortionNoiseReduction(1, 50);  // not stored in files
        synth->setModulationType(0, 3);
        synth->setModulationOn(0, true);
        synth->setModulationTremolo(1, 21);
        synth->setBitcrusherBitResolution(0, 40);
        synth->setDelayFeedbackFilter(1, 17);
        synth->setMixerPan(0, 10);
        synth->setCompressorKnee(1, 5);
        // The voices have to exist before the calls below, which name them by string and position.
        // String 0 gets two, so position 1 is valid there; string 4 has only position 0.
        synth->insertNewVoice(0, 3);
        synth->insertNewVoice(0, 4);
        synth->insertNewVoice(4, 9);
        synth->setPan(0, 1, 20);
        synth->setFilterType(0, 0, 2);
        synth->setPitchWheel(4, 0, 9000);
        synth->setVoiceVelocity(4, 0, 88);
        synth->setFxBlockOn(0, 1, 1, true);
        synth->assignCC(touch_x, 1, 2, 74, true, 0, 127);
        synth->assignSynthVoiceParam(variation, 72, 0, 1, false, 20, 90);
        synth->assignSynthEffect(drag_y, 4, 1, false, 0, 127);
        synth->setDragCenterSynthEffect(4, 1, 30);
        synth->assignMidiPitch(ball_x, 3, false, 0, 127);
        synth->assignMidiVelocity(ball_y, 1, true, 0, 127);
        // Copies the pitch assignment made on ball_x above to another control. That call must stay
        // first, or the list would be empty and have no element 0.
        synth->addToControl(string_drag_0 + 4, synth->setting.controls[ball_x][0]);
        // Two stop sounds on one string, so the round trip has to keep a list and not just a
        // single value.
        synth->assignMidiStopSound(1, 64, 127);
        synth->assignMidiStopSound(1, 11, 90);
    }
};

// The snapshot taken after the save is the reference. The engine is then reset and given a foreign
// voice, so an equal setting afterwards can only have come from the file.
TEST_F(Presets, SaveThenLoadGivesTheSameSetting) {
    buildRichSetting();
    EXPECT_EQ(save("song1"), "File " + path("song1") + " saved.\n");
    EXPECT_EQ(synth->presetName, "song1");
    // Taken after the save and before the reset: from here on the engine's own copy of the rich
    // setting is gone.
    synth_setting expected;
    synth->GetCurrentSetting(&expected);
    synth->resetSettings();
    synth->insertNewVoice(2, 1);  // takes channel 0 before the load
    EXPECT_EQ(load("song1"), "Preset file " + path("song1") + " loaded.\n");
    synth_setting got;
    synth->GetCurrentSetting(&got);
    // Not stored: the noise reduction; allocated again: the channels.
    expected.fx[1].distortion.noise_reduction = 0;
    // Channels depend on the order of allocation and not on the file, so they are set to 0 on both
    // sides. Everything else in a voice still counts in the comparison below.
    for (auto& list : expected.voices)
        for (auto& v : list) v.channel = 0;
    for (auto& list : got.voices)
        for (auto& v : list) v.channel = 0;
    // A failure here says only that something differs.
    // EveryAttributeReachesItsOwnFieldAndIsWrittenBack names the element and attribute, so look at
    // its result first.
    EXPECT_TRUE(got == expected);
    EXPECT_EQ(synth->presetName, "song1");
    // Neither the 93 in the file nor the reset changed the engine's own master volume.
    EXPECT_EQ(synth->getMasterVolume(), 64);
}

// One attribute of a preset file and the field of the setting it fills.
// `key` tells elements of the same name apart: the effect block, the string
// (tuning, MIDI output channel, voice), the band (0 lowest .. 3 highest) or
// the control kind; -1 for single elements.
struct PresetField {
    // The tag name, used both to build the fixture file and to find the element again in the file
    // the engine writes.
    const char* element;
    int key;
    const char* attribute;
    // Reads the field out of the engine. Each getter converts to int, so flags and narrow types
    // compare and print as plain numbers.
    std::function<int(const Synth&)> get;
    int value;  // every number differs from the others of its element, and from the other block's
};

// One row drives three steps: it writes the attribute, checks the field after a load and checks
// the attribute after a save. Distinct numbers expose a mix-up: if attack (39) and release (40) of
// block 0 were swapped, both rows would fail. On/off flags have only two values, so the two blocks
// get opposite ones. The numbers are markers and may exceed 127, as cc 129 does. A new attribute
// needs a row here to be covered. The last row must stay a stop-sound row, because the test looks
// it up by position.
const PresetField kEveryField[] = {
    {"master", -1, "volume", [](const Synth& s) { return int(s.setting.volume); }, 11},
    {"tuning", 0, "value", [](const Synth& s) { return int(s.setting.tuning[0]); }, 12},
    {"tuning", 1, "value", [](const Synth& s) { return int(s.setting.tuning[1]); }, 13},
    {"tuning", 2, "value", [](const Synth& s) { return int(s.setting.tuning[2]); }, 14},
    {"tuning", 3, "value", [](const Synth& s) { return int(s.setting.tuning[3]); }, 15},
    {"tuning", 4, "value", [](const Synth& s) { return int(s.setting.tuning[4]); }, 16},
    {"tuning", 5, "value", [](const Synth& s) { return int(s.setting.tuning[5]); }, 17},
    {"midi_out_channel", 0, "value", [](const Synth& s) { return int(s.setting.midi_out_channel[0]); }, 3},
    {"midi_out_channel", 1, "value", [](const Synth& s) { return int(s.setting.midi_out_channel[1]); }, -1},
    {"midi_out_channel", 2, "value", [](const Synth& s) { return int(s.setting.midi_out_channel[2]); }, 9},
    {"midi_out_channel", 3, "value", [](const Synth& s) { return int(s.setting.midi_out_channel[3]); }, 0},
    {"midi_out_channel", 4, "value", [](const Synth& s) { return int(s.setting.midi_out_channel[4]); }, 15},
    {"midi_out_channel", 5, "value", [](const Synth& s) { return int(s.setting.midi_out_channel[5]); }, 7},
    {"equalizer", -1, "on", [](const Synth& s) { return int(s.setting.equalizer.on); }, 1},
    {"equalizer", -1, "low_mid_q", [](const Synth& s) { return int(s.setting.equalizer.low_mid_q); }, 18},
    {"equalizer", -1, "high_mid_q", [](const Synth& s) { return int(s.setting.equalizer.high_mid_q); }, 19},
    {"eq_band", 0, "gain", [](const Synth& s) { return int(s.setting.equalizer.lowest.gain); }, 20},
    {"eq_band", 0, "frequency", [](const Synth& s) { return int(s.setting.equalizer.lowest.frequency); }, 21},
    {"eq_band", 1, "gain", [](const Synth& s) { return int(s.setting.equalizer.lower.gain); }, 22},
    {"eq_band", 1, "frequency", [](const Synth& s) { return int(s.setting.equalizer.lower.frequency); }, 23},
    {"eq_band", 2, "gain", [](const Synth& s) { return int(s.setting.equalizer.higher.gain); }, 24},
    {"eq_band", 2, "frequency", [](const Synth& s) { return int(s.setting.equalizer.higher.frequency); }, 25},
    {"eq_band", 3, "gain", [](const Synth& s) { return int(s.setting.equalizer.highest.gain); }, 26},
    {"eq_band", 3, "frequency", [](const Synth& s) { return int(s.setting.equalizer.highest.frequency); }, 27},
    {"reverb", -1, "type", [](const Synth& s) { return int(s.setting.reverb.type); }, 28},
    {"reverb", -1, "pre_lpf", [](const Synth& s) { return int(s.setting.reverb.pre_lpf); }, 29},
    {"reverb", -1, "level", [](const Synth& s) { return int(s.setting.reverb.level); }, 30},
    {"reverb", -1, "time", [](const Synth& s) { return int(s.setting.reverb.time); }, 31},
    {"reverb", -1, "delay_feedback", [](const Synth& s) { return int(s.setting.reverb.delay_feedback); }, 32},
    {"reverb", -1, "pre_delay_time", [](const Synth& s) { return int(s.setting.reverb.pre_delay_time); }, 33},
    {"bitcrusher", 0, "on", [](const Synth& s) { return int(s.setting.fx[0].bitcrusher.on); }, 0},
    {"bitcrusher", 0, "bitresolution", [](const Synth& s) { return int(s.setting.fx[0].bitcrusher.bitresolution); }, 4},
    {"bitcrusher", 0, "downsampling", [](const Synth& s) { return int(s.setting.fx[0].bitcrusher.downsampling); }, 7},
    {"distortion", 0, "on", [](const Synth& s) { return int(s.setting.fx[0].distortion.on); }, 0},
    {"distortion", 0, "type", [](const Synth& s) { return int(s.setting.fx[0].distortion.type); }, 34},
    {"distortion", 0, "level", [](const Synth& s) { return int(s.setting.fx[0].distortion.level); }, 35},
    {"distortion", 0, "drive", [](const Synth& s) { return int(s.setting.fx[0].distortion.drive); }, 36},
    {"distortion", 0, "tone", [](const Synth& s) { return int(s.setting.fx[0].distortion.tone); }, 37},
    {"distortion", 0, "booster", [](const Synth& s) { return int(s.setting.fx[0].distortion.booster); }, 38},
    {"compression", 0, "on", [](const Synth& s) { return int(s.setting.fx[0].compression.on); }, 1},
    {"compression", 0, "attack", [](const Synth& s) { return int(s.setting.fx[0].compression.attack); }, 39},
    {"compression", 0, "release", [](const Synth& s) { return int(s.setting.fx[0].compression.release); }, 40},
    {"compression", 0, "threshold", [](const Synth& s) { return int(s.setting.fx[0].compression.threshold); }, 41},
    {"compression", 0, "ratio", [](const Synth& s) { return int(s.setting.fx[0].compression.ratio); }, 42},
    {"compression", 0, "boost", [](const Synth& s) { return int(s.setting.fx[0].compression.boost); }, 43},
    {"compression", 0, "knee", [](const Synth& s) { return int(s.setting.fx[0].compression.knee); }, 44},
    {"modulation", 0, "on", [](const Synth& s) { return int(s.setting.fx[0].modulation.on); }, 0},
    {"modulation", 0, "type", [](const Synth& s) { return int(s.setting.fx[0].modulation.type); }, 45},
    {"modulation", 0, "level", [](const Synth& s) { return int(s.setting.fx[0].modulation.level); }, 46},
    {"modulation", 0, "chorus_delay_time", [](const Synth& s) { return int(s.setting.fx[0].modulation.chorus_delay_time); }, 47},
    {"modulation", 0, "chorus_feedback", [](const Synth& s) { return int(s.setting.fx[0].modulation.chorus_feedback); }, 48},
    {"modulation", 0, "chorus_hpf", [](const Synth& s) { return int(s.setting.fx[0].modulation.chorus_hpf); }, 49},
    {"modulation", 0, "delay_feedback_filter", [](const Synth& s) { return int(s.setting.fx[0].modulation.delay_feedback_filter); }, 50},
    {"modulation", 0, "rate", [](const Synth& s) { return int(s.setting.fx[0].modulation.rate); }, 51},
    {"modulation", 0, "depth", [](const Synth& s) { return int(s.setting.fx[0].modulation.depth); }, 52},
    {"modulation", 0, "tremolo", [](const Synth& s) { return int(s.setting.fx[0].modulation.tremolo); }, 53},
    {"delay", 0, "on", [](const Synth& s) { return int(s.setting.fx[0].delay.on); }, 1},
    {"delay", 0, "mode", [](const Synth& s) { return int(s.setting.fx[0].delay.mode); }, 54},
    {"delay", 0, "pre_lp", [](const Synth& s) { return int(s.setting.fx[0].delay.pre_lp); }, 55},
    {"delay", 0, "level", [](const Synth& s) { return int(s.setting.fx[0].delay.level); }, 56},
    {"delay", 0, "time", [](const Synth& s) { return int(s.setting.fx[0].delay.time); }, 57},
    {"delay", 0, "feedback", [](const Synth& s) { return int(s.setting.fx[0].delay.feedback); }, 58},
    {"delay", 0, "feedback_filter", [](const Synth& s) { return int(s.setting.fx[0].delay.feedback_filter); }, 59},
    {"mixer", 0, "low_cut_filter_frequency", [](const Synth& s) { return int(s.setting.fx[0].mixer.low_cut_filter_frequency); }, 60},
    {"mixer", 0, "high_cut_filter_frequency", [](const Synth& s) { return int(s.setting.fx[0].mixer.high_cut_filter_frequency); }, 61},
    {"mixer", 0, "input_gain", [](const Synth& s) { return int(s.setting.fx[0].mixer.input_gain); }, 62},
    {"mixer", 0, "output_level", [](const Synth& s) { return int(s.setting.fx[0].mixer.output_level); }, 63},
    {"mixer", 0, "pan", [](const Synth& s) { return int(s.setting.fx[0].mixer.pan); }, 64},
    {"mixer", 0, "reverb_send", [](const Synth& s) { return int(s.setting.fx[0].mixer.reverb_send); }, 65},
    {"bitcrusher", 1, "on", [](const Synth& s) { return int(s.setting.fx[1].bitcrusher.on); }, 1},
    {"bitcrusher", 1, "bitresolution", [](const Synth& s) { return int(s.setting.fx[1].bitcrusher.bitresolution); }, 10},
    {"bitcrusher", 1, "downsampling", [](const Synth& s) { return int(s.setting.fx[1].bitcrusher.downsampling); }, 13},
    {"distortion", 1, "on", [](const Synth& s) { return int(s.setting.fx[1].distortion.on); }, 1},
    {"distortion", 1, "type", [](const Synth& s) { return int(s.setting.fx[1].distortion.type); }, 66},
    {"distortion", 1, "level", [](const Synth& s) { return int(s.setting.fx[1].distortion.level); }, 67},
    {"distortion", 1, "drive", [](const Synth& s) { return int(s.setting.fx[1].distortion.drive); }, 68},
    {"distortion", 1, "tone", [](const Synth& s) { return int(s.setting.fx[1].distortion.tone); }, 69},
    {"distortion", 1, "booster", [](const Synth& s) { return int(s.setting.fx[1].distortion.booster); }, 70},
    {"compression", 1, "on", [](const Synth& s) { return int(s.setting.fx[1].compression.on); }, 0},
    {"compression", 1, "attack", [](const Synth& s) { return int(s.setting.fx[1].compression.attack); }, 71},
    {"compression", 1, "release", [](const Synth& s) { return int(s.setting.fx[1].compression.release); }, 72},
    {"compression", 1, "threshold", [](const Synth& s) { return int(s.setting.fx[1].compression.threshold); }, 73},
    {"compression", 1, "ratio", [](const Synth& s) { return int(s.setting.fx[1].compression.ratio); }, 74},
    {"compression", 1, "boost", [](const Synth& s) { return int(s.setting.fx[1].compression.boost); }, 75},
    {"compression", 1, "knee", [](const Synth& s) { return int(s.setting.fx[1].compression.knee); }, 76},
    {"modulation", 1, "on", [](const Synth& s) { return int(s.setting.fx[1].modulation.on); }, 1},
    {"modulation", 1, "type", [](const Synth& s) { return int(s.setting.fx[1].modulation.type); }, 77},
    {"modulation", 1, "level", [](const Synth& s) { return int(s.setting.fx[1].modulation.level); }, 78},
    {"modulation", 1, "chorus_delay_time", [](const Synth& s) { return int(s.setting.fx[1].modulation.chorus_delay_time); }, 79},
    {"modulation", 1, "chorus_feedback", [](const Synth& s) { return int(s.setting.fx[1].modulation.chorus_feedback); }, 80},
    {"modulation", 1, "chorus_hpf", [](const Synth& s) { return int(s.setting.fx[1].modulation.chorus_hpf); }, 81},
    {"modulation", 1, "delay_feedback_filter", [](const Synth& s) { return int(s.setting.fx[1].modulation.delay_feedback_filter); }, 82},
    {"modulation", 1, "rate", [](const Synth& s) { return int(s.setting.fx[1].modulation.rate); }, 83},
    {"modulation", 1, "depth", [](const Synth& s) { return int(s.setting.fx[1].modulation.depth); }, 84},
    {"modulation", 1, "tremolo", [](const Synth& s) { return int(s.setting.fx[1].modulation.tremolo); }, 85},
    {"delay", 1, "on", [](const Synth& s) { return int(s.setting.fx[1].delay.on); }, 0},
    {"delay", 1, "mode", [](const Synth& s) { return int(s.setting.fx[1].delay.mode); }, 86},
    {"delay", 1, "pre_lp", [](const Synth& s) { return int(s.setting.fx[1].delay.pre_lp); }, 87},
    {"delay", 1, "level", [](const Synth& s) { return int(s.setting.fx[1].delay.level); }, 88},
    {"delay", 1, "time", [](const Synth& s) { return int(s.setting.fx[1].delay.time); }, 89},
    {"delay", 1, "feedback", [](const Synth& s) { return int(s.setting.fx[1].delay.feedback); }, 90},
    {"delay", 1, "feedback_filter", [](const Synth& s) { return int(s.setting.fx[1].delay.feedback_filter); }, 91},
    {"mixer", 1, "low_cut_filter_frequency", [](const Synth& s) { return int(s.setting.fx[1].mixer.low_cut_filter_frequency); }, 92},
    {"mixer", 1, "high_cut_filter_frequency", [](const Synth& s) { return int(s.setting.fx[1].mixer.high_cut_filter_frequency); }, 93},
    {"mixer", 1, "input_gain", [](const Synth& s) { return int(s.setting.fx[1].mixer.input_gain); }, 94},
    {"mixer", 1, "output_level", [](const Synth& s) { return int(s.setting.fx[1].mixer.output_level); }, 95},
    {"mixer", 1, "pan", [](const Synth& s) { return int(s.setting.fx[1].mixer.pan); }, 96},
    {"mixer", 1, "reverb_send", [](const Synth& s) { return int(s.setting.fx[1].mixer.reverb_send); }, 97},
    {"voice", 2, "amplitude_attack", [](const Synth& s) { return int(s.setting.voices[2][0].amplitude_attack); }, 98},
    {"voice", 2, "amplitude_decay", [](const Synth& s) { return int(s.setting.voices[2][0].amplitude_decay); }, 99},
    {"voice", 2, "amplitude_release", [](const Synth& s) { return int(s.setting.voices[2][0].amplitude_release); }, 100},
    {"voice", 2, "filter_frequency", [](const Synth& s) { return int(s.setting.voices[2][0].filter_frequency); }, 101},
    {"voice", 2, "filter_resonance", [](const Synth& s) { return int(s.setting.voices[2][0].filter_resonance); }, 102},
    {"voice", 2, "detune_course", [](const Synth& s) { return int(s.setting.voices[2][0].detune_course); }, 103},
    {"voice", 2, "detune_fine", [](const Synth& s) { return int(s.setting.voices[2][0].detune_fine); }, 104},
    {"voice", 2, "vibrate_rate", [](const Synth& s) { return int(s.setting.voices[2][0].vibrate_rate); }, 105},
    {"voice", 2, "vibrate_depth", [](const Synth& s) { return int(s.setting.voices[2][0].vibrate_depth); }, 106},
    {"voice", 2, "vibrate_delay", [](const Synth& s) { return int(s.setting.voices[2][0].vibrate_delay); }, 107},
    {"voice", 2, "channel_volume", [](const Synth& s) { return int(s.setting.voices[2][0].channel_volume); }, 108},
    {"voice", 2, "portamento_time", [](const Synth& s) { return int(s.setting.voices[2][0].portamento_time); }, 109},
    {"voice", 2, "pan", [](const Synth& s) { return int(s.setting.voices[2][0].pan); }, 110},
    {"voice", 2, "pitch_bend_semitones", [](const Synth& s) { return int(s.setting.voices[2][0].pitch_bend_semitones); }, 111},
    {"voice", 2, "pitch_wheel", [](const Synth& s) { return int(s.setting.voices[2][0].pitch_wheel); }, 112},
    {"voice", 2, "velocity", [](const Synth& s) { return int(s.setting.voices[2][0].velocity); }, 113},
    {"voice", 2, "reverb_send", [](const Synth& s) { return int(s.setting.voices[2][0].reverb_send); }, 114},
    {"voice", 2, "filter_type", [](const Synth& s) { return int(s.setting.voices[2][0].filter_type); }, 115},
    {"voice", 2, "filter_attack", [](const Synth& s) { return int(s.setting.voices[2][0].filter_attack); }, 116},
    {"voice", 2, "filter_decay", [](const Synth& s) { return int(s.setting.voices[2][0].filter_decay); }, 117},
    {"voice", 2, "filter_release", [](const Synth& s) { return int(s.setting.voices[2][0].filter_release); }, 118},
    {"voice", 2, "fxb0_on", [](const Synth& s) { return int(s.setting.voices[2][0].fxb0_on); }, 0},
    {"voice", 2, "fxb1_on", [](const Synth& s) { return int(s.setting.voices[2][0].fxb1_on); }, 1},
    {"control", 4, "name", [](const Synth& s) { return int(s.setting.controls[drag_x][0].name); }, 119},
    {"control", 4, "string", [](const Synth& s) { return int(s.setting.controls[drag_x][0].string); }, 120},
    {"control", 4, "index", [](const Synth& s) { return int(s.setting.controls[drag_x][0].index); }, 121},
    {"control", 4, "output", [](const Synth& s) { return int(s.setting.controls[drag_x][0].output); }, 122},
    {"control", 4, "channel", [](const Synth& s) { return int(s.setting.controls[drag_x][0].channel); }, 123},
    {"control", 4, "cc", [](const Synth& s) { return int(s.setting.controls[drag_x][0].cc); }, 124},
    {"control", 4, "variation_start", [](const Synth& s) { return int(s.setting.controls[drag_x][0].variation_start); }, 125},
    {"control", 4, "variation_end", [](const Synth& s) { return int(s.setting.controls[drag_x][0].variation_end); }, 126},
    {"control", 4, "fxb", [](const Synth& s) { return int(s.setting.controls[drag_x][0].fxb); }, 127},
    {"control", 4, "drag_center", [](const Synth& s) { return int(s.setting.controls[drag_x][0].drag_center); }, 128},
    {"control", 4, "inverse", [](const Synth& s) { return int(s.setting.controls[drag_x][0].inverse); }, 1},
    {"control", 100, "cc", [](const Synth& s) { return int(s.setting.stop_sound[3][0].cc); }, 129},
    {"control", 100, "value", [](const Synth& s) { return int(s.setting.stop_sound[3][0].value); }, 130},
};

// Indexed by the key of the eq_band rows, so the order must stay lowest to highest: key 2 is
// written as type "higher".
const char* const kBandNames[4] = {"lowest", "lower", "higher", "highest"};

// The element that holds a field, in a document laid out as preset files are.
tinyxml2::XMLElement* fieldElement(tinyxml2::XMLDocument& doc, const PresetField& f, bool create) {
    // The document must already have a root element. With `create` the function makes what it does
    // not find, so rows with the same element and key share one element: the eleven control rows
    // with key 4 all fill a single <control type="4">. Without it the function only searches, and
    // returns nullptr when nothing matches.
    tinyxml2::XMLElement* root = doc.RootElement();
    const std::string name = f.element;
    tinyxml2::XMLElement* parent = root;
    // Bands are the one kind nested a level deeper, inside <equalizer>.
    if (name == "eq_band") {
        parent = root->FirstChildElement("equalizer");
        // Makes the parent if no equalizer row came before the band. In a plain search the parent
        // stays null, and the loop below then has nothing to visit.
        if (parent == nullptr && create) parent = root->InsertEndChild(doc.NewElement("equalizer"))->ToElement();
    }
    // These six elements occur once for each effect block and are told apart by their "fxblock"
    // attribute.
    const bool block = name == "bitcrusher" || name == "distortion" || name == "compression" ||
                       name == "modulation" || name == "delay" || name == "mixer";
    // Null for master, equalizer and reverb, which occur once and are matched by tag name alone;
    // their key of -1 is never compared.
    const char* keyAttribute = block ? "fxblock"
                               : name == "tuning" || name == "midi_out_channel" || name == "voice" ? "string"
                               : name == "control" ? "type"
                               : name == "eq_band" ? "type"
                                                   : nullptr;
    // The band names are indexed only for eq_band, since the key of single elements is -1. The
    // other keys are compared as text: key 2 matches string="2" but would not match "02".
    const std::string key = name == "eq_band" ? kBandNames[f.key] : std::to_string(f.key);
    // Returns the first match. An element that lacks the key attribute is passed over, so that
    // Attribute() returning null never reaches the string comparison.
    for (auto* e = parent ? parent->FirstChildElement(f.element) : nullptr; e; e = e->NextSiblingElement(f.element))
        if (keyAttribute == nullptr || (e->Attribute(keyAttribute) && key == e->Attribute(keyAttribute))) return e;
    // A search ends here, also when the equalizer is missing. Below this line `parent` cannot be
    // null, because creating has already made it.
    if (!create) return nullptr;
    tinyxml2::XMLElement* e = parent->InsertEndChild(doc.NewElement(f.element))->ToElement();
    if (keyAttribute != nullptr) e->SetAttribute(keyAttribute, key.c_str());
    // The loader skips a voice without a known wave_id, which would leave the voice rows nothing
    // to check. The 3 is checked in the test as the voice's wave.
    if (name == "voice") e->SetAttribute("wave_id", "wave3");
    // The getters of the stop-sound rows read stop_sound[3], so the element has to name string 3.
    if (name == "control" && f.key == 100) e->SetAttribute("string", 3);
    return e;
}

// A preset whose every attribute has its own value reaches each field of the
// setting, and a save writes each field back under its own attribute.
TEST_F(Presets, EveryAttributeReachesItsOwnFieldAndIsWrittenBack) {
    // The file is built with tinyxml2 from the table and not by the engine's save. A name spelled
    // wrongly in the same way by both the reader and the writer would survive a plain round trip,
    // but not this.
    tinyxml2::XMLDocument fixture;
    fixture.InsertEndChild(fixture.NewElement("preset"));
    for (const PresetField& f : kEveryField) fieldElement(fixture, f, true)->SetAttribute(f.attribute, f.value);
    ASSERT_EQ(fixture.SaveFile(path("every").c_str()), tinyxml2::XML_SUCCESS);

    EXPECT_EQ(load("every"), "Preset file " + path("every") + " loaded.\n");
    // ASSERT and not EXPECT, here and in the next two lines: the getters read element 0 of these
    // lists, which would be out of bounds if the load had left one empty.
    ASSERT_EQ(synth->setting.voices[2].size(), 1u);
    ASSERT_EQ(synth->setting.controls[drag_x].size(), 1u);
    ASSERT_EQ(synth->setting.stop_sound[3].size(), 1u);
    EXPECT_EQ(synth->setting.voices[2][0].wave, 3);
    for (const PresetField& f : kEveryField)
        EXPECT_EQ(f.get(*synth), f.value) << f.element << " " << f.key << " " << f.attribute;

    // Saved under a second name, so the fixture's file cannot be mistaken for the engine's output.
    EXPECT_EQ(save("written"), "File " + path("written") + " saved.\n");
    tinyxml2::XMLDocument written;
    ASSERT_EQ(written.LoadFile(path("written").c_str()), tinyxml2::XML_SUCCESS);
    // The same rows are now looked up in the file the engine wrote. A missing element stops the
    // test before `e` is used.
    for (const PresetField& f : kEveryField) {
        const tinyxml2::XMLElement* e = fieldElement(written, f, false);
        ASSERT_NE(e, nullptr) << f.element << " " << f.key;
        // The default, -12345, is a number no row uses. With a default of 0, a missing attribute
        // would pass unnoticed in the rows that expect 0.
        EXPECT_EQ(e->IntAttribute(f.attribute, -12345), f.value) << f.element << " " << f.key << " " << f.attribute;
    }
    // The string of a stop sound is no row of the table, so it is checked here through the last
    // row, which belongs to such an element.
    EXPECT_STREQ(fieldElement(written, kEveryField[std::size(kEveryField) - 1], false)->Attribute("string"), "3");
}

// One voice, one assignment and one stop sound, so each kind of element that depends on the
// setting appears exactly once in the expected list.
TEST_F(Presets, FileHasTheLayoutOrder) {
    synth->insertNewVoice(2, 1);
    synth->assignCC(touch_x, 1, 2, 74, false, 0, 127);
    synth->assignMidiStopSound(3, 64, 127);
    save("order");
    const std::string text = readAll(path("order"));
    // rfind with position 0 tests for a prefix without searching the rest of the text. The exact
    // line breaks after the declaration and the root tag are part of the check.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\"?>\n<preset>\n", 0), 0u) << text.substr(0, 60);
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse(text.c_str()), tinyxml2::XML_SUCCESS);
    std::vector<std::string> lines;
    // A std::function, because the lambda has to call itself through the captured name. Each
    // element gives one line: a space for each level, the tag, a colon and the attribute names in
    // file order. Values are left out, so a band becomes "  eq_band: type gain frequency".
    std::function<void(const tinyxml2::XMLElement*, int)> walk = [&](const tinyxml2::XMLElement* e, int depth) {
        std::string line = std::string(static_cast<std::size_t>(depth), ' ') + e->Name() + ":";
        for (const auto* a = e->FirstAttribute(); a; a = a->Next()) line += std::string(" ") + a->Name();
        lines.push_back(line);
        for (const auto* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) walk(c, depth + 1);
    };
    walk(doc.RootElement(), 0);
    std::vector<std::string> expected = {"preset:", " tirnel_id: ap", " master: volume"};
    // One element for each of the six strings, whether or not the test has set anything on it.
    for (int i = 0; i < 6; ++i) expected.push_back(" tuning: string value");
    for (int i = 0; i < 6; ++i) expected.push_back(" midi_out_channel: string value");
    expected.push_back(" equalizer: on low_mid_q high_mid_q");
    for (int i = 0; i < 4; ++i) expected.push_back("  eq_band: type gain frequency");
    expected.push_back(" reverb: type pre_lpf level time delay_feedback pre_delay_time");
    // All six elements of block 0 come before the first one of block 1; the file is not grouped by
    // kind of effect.
    for (int b = 0; b < 2; ++b) {
        expected.push_back(" bitcrusher: fxblock on bitresolution downsampling");
        expected.push_back(" distortion: fxblock on type level drive tone booster");
        expected.push_back(" compression: fxblock on attack release threshold ratio boost knee");
        expected.push_back(
            " modulation: fxblock on type level chorus_delay_time chorus_feedback chorus_hpf delay_feedback_filter "
            "rate depth tremolo");
        expected.push_back(" delay: fxblock on mode pre_lp level time feedback feedback_filter");
        expected.push_back(
            " mixer: fxblock low_cut_filter_frequency high_cut_filter_frequency input_gain output_level pan "
            "reverb_send");
    }
    // Only string 2 has a voice. Strings without one leave no element behind, unlike the tunings
    // above.
    expected.push_back(
        " voice: string wave_id amplitude_attack amplitude_decay amplitude_release detune_course detune_fine "
        "vibrate_rate vibrate_depth vibrate_delay channel_volume portamento_time pan pitch_bend_semitones "
        "pitch_wheel velocity fxb0_on fxb1_on reverb_send filter_frequency filter_resonance filter_type "
        "filter_attack filter_decay filter_release");
    // Assignments and stop sounds share the tag "control" but carry different attributes, and the
    // assignments come first.
    expected.push_back(
        " control: type name string index output channel cc inverse variation_start variation_end fxb drag_center");
    expected.push_back(" control: type string cc value");
    EXPECT_EQ(lines, expected);
    EXPECT_NE(text.find("<tirnel_id ap=\"1.1.1\"/>"), std::string::npos);
    // Waves are stored by name and not by number: the 1 given to insertNewVoice() is written as
    // "wave1".
    EXPECT_NE(text.find("wave_id=\"wave1\""), std::string::npos);
    // Nothing in the test sets this band, so 96 and 127 are the values a fresh engine holds.
    // Defaults are written out and not left to the reader.
    EXPECT_NE(text.find("<eq_band type=\"highest\" gain=\"96\" frequency=\"127\"/>"), std::string::npos);
    // xmllint gives a second opinion from another XML parser, but only where it is installed;
    // elsewhere the check is skipped without failing.
    if (std::system("command -v xmllint >/dev/null 2>&1") == 0) {
        EXPECT_EQ(std::system(("xmllint --noout '" + path("order") + "'").c_str()), 0);
    }
}

TEST_F(Presets, SaveBracketsTheWriteWithRemounts) {
    EXPECT_EQ(save("a1"), "File " + path("a1") + " saved.\n");
    // The order is what counts: the partition is made writable first, and the sync comes before it
    // turns read-only again. The pause is recorded in the same list, so its place in the sequence
    // is checked too.
    EXPECT_EQ(commands, (std::vector<std::string>{"mount -o remount,rw /usr", "<sleep 1>", "sync",
                                                  "mount -o remount,ro /usr"}));
    // Emptied so that the next comparison sees the commands of the deletion alone.
    commands.clear();
    EXPECT_EQ(remove("a1"), "Preset file " + path("a1") + " deleted.\n");
    // A deletion has the same remounts around it, but neither the pause nor the sync.
    EXPECT_EQ(commands, (std::vector<std::string>{"mount -o remount,rw /usr", "mount -o remount,ro /usr"}));
    EXPECT_FALSE(root.exists("presets/a1.mz"));
    // Deleting what is not there is not an error.
    EXPECT_EQ(remove("a1"), "Preset file " + path("a1") + " deleted.\n");
    // No temporary file is left next to the presets.
    EXPECT_TRUE(std::filesystem::is_empty(root.path() + "/presets"));
}

TEST_F(Presets, ReloadingTheCurrentPresetByItsOwnNameKeepsTheName) {
    // The voice gives the reload something to bring back, which the last check counts.
    synth->insertNewVoice(2, 1);
    save("song1");
    ASSERT_EQ(synth->presetName, "song1");
    // The argument is the very string that the load resets.
    EXPECT_EQ(load(synth->presetName), "Preset file " + path("song1") + " loaded.\n");
    EXPECT_EQ(synth->presetName, "song1");
    // One voice and not two: a load replaces the setting and does not add to it.
    EXPECT_EQ(synth->setting.voices[2].size(), 1u);
}

// The given setting and the engine are made to disagree about stop sounds and about assignments,
// so the file shows which of the two each part was taken from.
TEST_F(Presets, SaveWritesTheStopSoundsOfTheGivenSettingAndTheEnginesAssignments) {
    synth->assignMidiStopSound(1, 64, 127);  // the engine's, not to be written
    synth->assignCC(touch_x, 1, 2, 74, false, 0, 127);
    synth_setting given;
    synth->GetCurrentSetting(&given);
    given.stop_sound[1].clear();
    // Two entries on one string, with the higher controller number first, so the file also shows
    // that the list's order is kept and not sorted.
    given.stop_sound[4] = {cc{11, 90}, cc{7, 33}};
    given.controls[touch_x].clear();  // assignments come from the engine all the same
    testing::internal::CaptureStdout();
    // Called directly, because the save() helper would pass the engine's own setting. The capture
    // around it only keeps the line out of the test's output.
    ASSERT_TRUE(synth->savePresetToFile(&given, "given"));
    testing::internal::GetCapturedStdout();
    const std::string text = readAll(path("given"));
    // The searched text spans a line break and the indentation, so the two elements must stand
    // next to each other in list order.
    EXPECT_NE(text.find("<control type=\"100\" string=\"4\" cc=\"11\" value=\"90\"/>\n"
                        "    <control type=\"100\" string=\"4\" cc=\"7\" value=\"33\"/>"),
              std::string::npos)
        << text;
    // The engine's stop sound on string 1 was cleared in the given setting, so it must not appear.
    EXPECT_EQ(text.find("string=\"1\" cc=\"64\""), std::string::npos) << text;
    // Type 0 is touch_x and 83 the name that a controller assignment gets. It is written although
    // the given setting has no assignment there.
    EXPECT_NE(text.find("<control type=\"0\" name=\"83\" "), std::string::npos) << text;
}

// Saves interrupted by a power cut leave their temporary files; the next save
// clears them, and only them.
TEST_F(Presets, SaveRemovesTemporaryFilesThatInterruptedSavesLeft) {
    // The two forms of leftover names that count: ".tirnel-save-" with six characters after it,
    // and a dot, the preset's file name and ".tmp" with six characters after it.
    for (const char* stale : {".tirnel-save-a1B2c3", ".song.mz.tmpQ1w2E3", ".[default].mz.tmpZZZZZZ"})
        root.writeFile(std::string("presets/") + stale, "<preset>");
    // Near misses that must stay: an ordinary hidden file, a name without the leading dot, one
    // with eight characters at the end instead of six, and one with none.
    for (const char* keep : {".hidden", "notes.mz.tmpAAAAAA", ".tirnel-save-toolong1", ".song.mz.tmp"})
        root.writeFile(std::string("presets/") + keep, "keep");
    EXPECT_EQ(save("fresh"), "File " + path("fresh") + " saved.\n");
    // A set, because directory iteration comes in no fixed order. It also shows that the new save
    // left no temporary file of its own.
    std::set<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(root.path() + "/presets"))
        left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"fresh.mz", ".hidden", "notes.mz.tmpAAAAAA", ".tirnel-save-toolong1",
                                           ".song.mz.tmp"}));
}

// Any name whose file name fits the file system saves: the temporary name
// must not be longer than the final one allows.
TEST_F(Presets, LongestLegalNameSaves) {
    const std::string name(252, 'n');  // 252 + ".mz" = 255, the file-name limit
    // A temporary name made by extending the final one would fail here: a dot, 252 letters,
    // ".mz.tmp" and six more characters make 1 + 252 + 7 + 6 = 266, which is over the limit of
    // 255.
    EXPECT_EQ(save(name), "File " + path(name) + " saved.\n");
    EXPECT_TRUE(root.exists("presets/" + name + ".mz"));
    EXPECT_EQ(load(name), "Preset file " + path(name) + " loaded.\n");
}

TEST_F(Presets, DeleteThatFailsSaysSo) {
    // The file inside matters: the C library's remove() does take away an empty directory, but not
    // one that still has an entry.
    root.writeFile("presets/stuck.mz/inside", "x");  // a directory cannot be removed this way
    EXPECT_EQ(remove("stuck"), "Preset file " + path("stuck") + " could not be deleted.\n");
}

TEST_F(Presets, SaveIntoAMissingDirectoryFailsAndSaysSo) {
    // Undoes what SetUp() made, so the save has no place to put even a temporary file.
    std::filesystem::remove_all(root.path() + "/presets");
    EXPECT_EQ(save("x1"), "File " + path("x1") + " could not be saved.\n");
    // A successful save makes the name the current one; a failed one must not.
    EXPECT_EQ(synth->presetName, "");
    EXPECT_EQ(commands.back(), "mount -o remount,ro /usr");  // still remounted read-only
}

// A name the engine must turn down, with the line it prints for each operation. The lines are
// stored without their newline, which the test adds.
struct Refusal {
    const char* name;
    const char* saveLine;
    const char* deleteLine;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one Presets already has.
class RefusedNames : public Presets, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedNames, NothingIsWrittenOrRemoved) {
    // Stands one level above the preset directory, just where "../victim" would lead if the name
    // were pasted into a path. The hidden file does the same for ".hidden".
    root.writeFile("victim.mz", "keep");
    root.writeFile("presets/.hidden.mz", "keep");
    EXPECT_EQ(save(GetParam().name), std::string(GetParam().saveLine) + "\n");
    EXPECT_EQ(remove(GetParam().name), std::string(GetParam().deleteLine) + "\n");
    EXPECT_TRUE(commands.empty());  // no remount either
    // The contents are compared and not just the presence, so an overwrite would show as well as a
    // removal.
    EXPECT_EQ(root.readFile("victim.mz"), "keep");
    EXPECT_EQ(root.readFile("presets/.hidden.mz"), "keep");
    // The reserved names must not have created a file of their own either.
    EXPECT_FALSE(root.exists("presets/[new].mz"));
    EXPECT_FALSE(root.exists("presets/[default].mz"));
}

// Two groups: the reserved names in brackets have separate wordings for saving and deleting, while
// the malformed ones (empty, leading dot, or containing a slash) print the same line for both.
INSTANTIATE_TEST_SUITE_P(
    Names, RefusedNames,
    ::testing::Values(Refusal{"[default]", "Cannot overwrite [default] preset.", "Cannot delete [default] preset."},
                      Refusal{"[new]", "Cannot overwrite [new] preset.", "Cannot delete [new] preset."},
                      Refusal{"", "Preset name \"\" is not allowed.", "Preset name \"\" is not allowed."},
                      Refusal{"../victim", "Preset name \"../victim\" is not allowed.",
                              "Preset name \"../victim\" is not allowed."},
                      Refusal{".hidden", "Preset name \".hidden\" is not allowed.",
                              "Preset name \".hidden\" is not allowed."},
                      Refusal{"a/b", "Preset name \"a/b\" is not allowed.", "Preset name \"a/b\" is not allowed."}));

TEST_F(Presets, UnsafeNameIsNotLoaded) {
    // A well-formed preset, so that only the check of the name can stop it. If the path were
    // followed, the volume would become 5.
    root.writeFile("victim.mz", "<preset><master volume=\"5\"/></preset>");
    EXPECT_EQ(load("../victim"), "Preset name \"../victim\" is not allowed.\n");
    EXPECT_EQ(synth->setting.volume, 0);
    // Not even the reset that starts a normal load has been sent.
    EXPECT_EQ(hex(linkBytes()), "");
}

// A file that cannot be read as a preset. The name also becomes the end of the test's name, so it
// must be unique and hold only letters, digits or underscores.
struct BadFile {
    const char* name;
    // Null and "" are different cases: no file is written for the first, an empty one for the
    // second.
    const char* content;  // nullptr: no file at all
};

class BadPresetFiles : public Presets, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadPresetFiles, ChangeNothing) {
    // Gives the engine a voice, an assignment and a preset name to lose. A load that reset the
    // engine before it had read the whole file would be caught by the comparison below.
    synth->insertNewVoice(1, 2);
    synth->assignCC(touch_x, 1, 2, 74, false, 0, 127);
    synth->presetName = "before";
    if (GetParam().content) root.writeFile("presets/bad.mz", GetParam().content);
    synth_setting before;
    synth->GetCurrentSetting(&before);
    // Discards the bytes sent by the two calls above, so the last check sees only what the load
    // sends.
    linkBytes();
    // A missing file and a damaged one give the same line.
    EXPECT_EQ(load("bad"), "Preset file " + path("bad") + " could not be opened.\n");
    synth_setting after;
    synth->GetCurrentSetting(&after);
    EXPECT_TRUE(after == before);
    EXPECT_EQ(synth->presetName, "before");
    EXPECT_EQ(hex(linkBytes()), "");  // the synthesizer was left alone
}

// The cases fail at different points. "Truncated" stops inside an attribute value, "Unclosed" has
// a complete master element but no end tag for the root, so a loader applying elements as it reads
// them would already have changed the volume, and "DeclarationOnly" has no root element. The last
// argument names each test after its case instead of numbering it.
INSTANTIATE_TEST_SUITE_P(Files, BadPresetFiles,
                         ::testing::Values(BadFile{"Missing", nullptr}, BadFile{"Empty", ""},
                                           BadFile{"NotXml", "this is not a preset\n"},
                                           BadFile{"Truncated", "<?xml version=\"1.0\"?>\n<preset>\n    <master volume=\"1"},
                                           BadFile{"Unclosed", "<preset><master volume=\"3\"/>"},
                                           BadFile{"DeclarationOnly", "<?xml version=\"1.0\"?>\n"},
                                           BadFile{"Binary", "\x01\x02\xff\xfe<"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Presets, UnknownWavesAreSkippedAndLaterVoicesMoveUp) {
    // The pan values number the voices, so it can be told afterwards which elements survived.
    root.writeFile("presets/waves.mz",
                   "<preset>"
                   "<voice string=\"0\" wave_id=\"wave1\" pan=\"1\"/>"
                   "<voice string=\"0\" wave_id=\"no such wave\" pan=\"2\"/>"
                   "<voice string=\"0\" wave_id=\"wave2\" pan=\"3\"/>"
                   "<voice string=\"1\" pan=\"4\"/>"
                   "</preset>");
    // Only the unknown name is reported, ahead of the final line. The voice with no wave_id at all
    // is skipped without a message, and neither stops the load.
    EXPECT_EQ(load("waves"), "Wavetable index not found for: no such wave.\nPreset file " + path("waves") +
                                 " loaded.\n");
    const auto& v = synth->setting.voices[0];
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].wave, 1);
    EXPECT_EQ(v[1].wave, 2);
    // Pan 3 belongs to the third element. A 2 here would mean that the skipped voice's attributes
    // had ended up on the one that moved into its place.
    EXPECT_EQ(v[1].pan, 3);
    // The skipped voice used up no channel: the two that remain have channels 0 and 1.
    EXPECT_EQ(v[1].channel, 1);
    EXPECT_TRUE(synth->setting.voices[1].empty());  // no wave_id: skipped
}

TEST_F(Presets, OutOfRangeElementsAreIgnored) {
    // Each index is given just outside its range or left out: strings run from 0 to 5 and effect
    // blocks from 0 to 1. The tuning of string 2 has no value and must keep its default. The
    // root's tag is arbitrary, since the loader does not look at it, and the valid tuning stands
    // last to show that reading goes on after the bad elements.
    root.writeFile("presets/range.mz",
                   "<anything>"
                   "<tuning string=\"6\" value=\"1\"/><tuning string=\"-1\" value=\"1\"/><tuning string=\"2\"/>"
                   "<midi_out_channel string=\"9\" value=\"3\"/>"
                   "<distortion fxblock=\"2\" on=\"1\" level=\"9\"/><distortion on=\"1\"/>"
                   "<control type=\"19\" name=\"83\"/><control type=\"-1\" name=\"83\"/><control name=\"83\"/>"
                   "<control type=\"100\" string=\"6\" cc=\"1\" value=\"2\"/>"
                   "<voice string=\"6\" wave_id=\"wave1\"/>"
                   "<unknown volume=\"1\"/>"
                   "<equalizer><eq_band type=\"middle\" gain=\"1\"/><eq_band gain=\"2\"/></equalizer>"
                   "<tuning string=\"1\" value=\"40\"/>"
                   "</anything>");
    // Taken from the untouched engine. A load starts from a reset, so the result must equal this
    // snapshot apart from what the file validly sets.
    synth_setting defaults;
    synth->GetCurrentSetting(&defaults);
    EXPECT_EQ(load("range"), "Preset file " + path("range") + " loaded.\n");
    synth_setting got;
    synth->GetCurrentSetting(&got);
    defaults.tuning[1] = 40;  // the one valid element
    EXPECT_TRUE(got == defaults);
}

TEST_F(Presets, LenientNumbers) {
    // Numbers are read as far as they make sense: "+1" is 1, "45abc" is 45, and text with no
    // leading digits is 0. A number too large for an int stops at the largest one, and a negative
    // volume is kept as it is.
    root.writeFile("presets/numbers.mz",
                   "<preset><master volume=\"-12\"/><tuning string=\"+1\" value=\"45abc\"/>"
                   "<reverb level=\"loud\"/><control type=\"3\" name=\"83\" cc=\"x\" drag_center=\"99999999999\"/>"
                   "<control type=\"4\" name=\"82\"/></preset>");
    load("numbers");
    EXPECT_EQ(synth->setting.volume, -12);
    EXPECT_EQ(synth->setting.tuning[1], 45);
    EXPECT_EQ(synth->setting.reverb.level, 0);
    // Checked before element 0 is read; the bad numbers must not cost the assignment itself.
    ASSERT_EQ(synth->setting.controls[3].size(), 1u);
    EXPECT_EQ(synth->setting.controls[3][0].cc, 0);
    EXPECT_EQ(synth->setting.controls[3][0].drag_center, 2147483647);
    ASSERT_EQ(synth->setting.controls[4].size(), 1u);
    EXPECT_EQ(synth->setting.controls[4][0].drag_center, 64);  // missing: as an assign would make it
}

// Compares every byte a load sends, in order. The file sets few things, so each expected message
// can be traced to one attribute or to a fixed step of the load.
TEST_F(Presets, ExactLoadStream) {
    root.writeFile("presets/small.mz",
                   "<?xml version=\"1.0\"?><preset>"
                   "<master volume=\"80\"/>"
                   "<equalizer on=\"1\"><eq_band type=\"lower\" frequency=\"30\" gain=\"20\"/></equalizer>"
                   "<modulation fxblock=\"1\" on=\"1\" type=\"4\"/>"
                   "<voice string=\"3\" wave_id=\"wave5\" fxb1_on=\"1\" pan=\"9\" amplitude_attack=\"7\"/>"
                   "<control type=\"0\" name=\"83\" output=\"1\" channel=\"2\" cc=\"7\"/>"
                   "</preset>");
    // 50 differs from the file's 80, so the stream shows which of the two volumes is sent to the
    // synthesizer.
    synth->setMasterVolume(50);
    linkBytes();
    Wire w = linkWire();
    EXPECT_EQ(load("small"), "Preset file " + path("small") + " loaded.\n");
    expectedResetStream(w, 50);
    // The master volume goes to 0 before anything is changed and returns to 50 in the last
    // message, so the changes in between are not heard.
    w.nrpn(0, 0x37, 0x5E, 0);
    // The file gives the frequency before the gain, yet the gain (20) is sent before the frequency
    // (30): the loader sets the order, not the file.
    w.nrpn(0, 0x37, 0x55, 2).nrpn(0, 0x37, 0x09, 20).nrpn(0, 0x37, 0x0D, 30);
    w.nrpn(0, 0x3B, 0x30, 4).nrpn(0, 0x3B, 0x30, 4);  // type, then on resends the type
    // insertNewVoice on channel 0, then the present attributes in setter order
    expectedNewVoiceStream(w, 0, 5);
    // Again the loader's order: the attack (7) goes before the pan (9), although the file lists
    // them the other way round. Attributes the file leaves out send nothing.
    w.nrpn(0, 1, 0x63, 7).cc(0, 10, 9);
    // Routing comes after the voice's own values. Block 1 is sent as 2, and block 0 as 1 in the
    // next test.
    w.routing(0, 2);
    w.nrpn(0, 0x37, 0x5E, 50);
    // streamDifference() gives an empty string for equal streams, so a failure prints the
    // difference itself.
    EXPECT_EQ(streamDifference(linkBytes(), w.bytes), "");
    EXPECT_EQ(synth->getMasterVolume(), 50);
    // The 80 is kept in the setting for the next save but appears nowhere in the stream above.
    EXPECT_EQ(synth->setting.volume, 80);
    ASSERT_EQ(synth->setting.controls[touch_x].size(), 1u);
    EXPECT_EQ(synth->setting.controls[touch_x][0].cc, 7);
    EXPECT_EQ(hex(outBytes()), "");
}

// A voice whose file routes it to both blocks is routed to block 0 only:
// one routing message, and only block 0's flag stored.
TEST_F(Presets, AVoiceWithBothRoutingFlagsGoesToBlockZero) {
    root.writeFile("presets/both.mz",
                   "<preset><voice string=\"2\" wave_id=\"wave1\" fxb0_on=\"1\" fxb1_on=\"1\"/></preset>");
    synth->setMasterVolume(50);
    linkBytes();
    Wire w = linkWire();
    load("both");
    expectedResetStream(w, 50);
    w.nrpn(0, 0x37, 0x5E, 0);
    expectedNewVoiceStream(w, 0, 1);
    // A single message, for block 0. A second one for block 1 would make the streams differ.
    w.routing(0, 1);
    w.nrpn(0, 0x37, 0x5E, 50);
    EXPECT_EQ(streamDifference(linkBytes(), w.bytes), "");
    ASSERT_EQ(synth->setting.voices[2].size(), 1u);
    // Both stored flags are checked, because a later save would write them out again.
    EXPECT_TRUE(synth->setting.voices[2][0].fxb0_on);
    EXPECT_FALSE(synth->setting.voices[2][0].fxb1_on);
}

// A preset without tunings, velocities or assignments, loaded after one
// that had them, plays from the reset's values: the default tuning, and
// velocity 127 on a string routed to the MIDI output even after an
// assignment had driven that string's velocity to 0.
TEST_F(Presets, APlainPresetAfterARichOnePlaysFromTheResetsValues) {
    // Everything here must leave no trace after the next load: two changed tunings, and an
    // assignment that lets touch_x drive the velocity of string 5.
    root.writeFile("presets/rich.mz",
                   "<preset>"
                   "<tuning string=\"0\" value=\"60\"/><tuning string=\"5\" value=\"40\"/>"
                   "<midi_out_channel string=\"5\" value=\"3\"/>"
                   "<voice string=\"0\" wave_id=\"wave0\"/>"
                   "<control type=\"0\" name=\"81\" string=\"5\"/>"
                   "</preset>");
    // String 5 is sent to the MIDI output again, so its note can still be observed; its tuning and
    // the assignment are left out.
    root.writeFile("presets/plain.mz",
                   "<preset><midi_out_channel string=\"5\" value=\"3\"/><voice string=\"0\" wave_id=\"wave0\"/>"
                   "</preset>");
    load("rich");
    synth->sendControl(touch_x, 0, 800);  // the velocity assignment: string 5 at 0
    // Makes sure the velocity really was driven down; otherwise the check for 127 at the end would
    // prove nothing.
    ASSERT_EQ(synth->stringVelocity[5], 0);
    load("plain");
    // Clears the last note of every string, so nothing played earlier can affect the two streams
    // compared below.
    for (auto& n : synth->lastNote) n = -1;
    linkBytes();
    outBytes();
    synth->sendNoteOn(0, 2, true, true, false);
    synth->sendNoteOn(5, 2, true, true, false);
    // String 0 plays through its voice: 52 + 2 = 54 from the default tuning, where the first
    // file's 60 would show as another note.
    EXPECT_EQ(streamDifference(linkBytes(), linkWire().cc(0, 7, 100).noteOn(0, 52 + 2, 127).bytes), "");
    // String 5 has no voice and appears only on the MIDI output, on channel 3 as the file says,
    // with note 28 + 2 = 30 and the velocity back at 127.
    EXPECT_EQ(streamDifference(outBytes(), outWire().noteOn(3, 28 + 2, 127).bytes), "");
    for (int s = 0; s < kStrings; ++s) EXPECT_EQ(synth->stringVelocity[s], 127) << s;
}

TEST_F(Presets, PresetWithoutVoicesIsSilent) {
    // A voice from before the load, which has to be gone afterwards even though the file says
    // nothing about voices.
    synth->insertNewVoice(0, 1);
    root.writeFile("presets/empty.mz", "<preset><master volume=\"1\"/></preset>");
    load("empty");
    for (const auto& list : synth->setting.voices) EXPECT_TRUE(list.empty());
    // Drops the bytes of the load, so the last line sees only what the note sends.
    linkBytes();
    synth->sendNoteOn(0, 3, true, true, false);
    EXPECT_EQ(hex(linkBytes()), "");
}

// A save that the medium cuts short must leave the old preset whole. Run in a
// child process whose file size limit is smaller than the new document (root
// ignores permissions, not resource limits).
class PresetSaveFailure : public BoardFixture {};

TEST_F(PresetSaveFailure, OldFileStaysByteIdentical) {
    // The Synth built in the child finds its serial devices under this root; linked to /dev/null,
    // they swallow whatever it sends.
    root.makeDirs("dev");
    std::filesystem::create_symlink("/dev/null", root.path() + "/dev/ttyS1");
    std::filesystem::create_symlink("/dev/null", root.path() + "/dev/ttyS2");
    root.writeFile("presets/keep.mz", "<preset><master volume=\"7\"/></preset>\n");
    // One wave is enough: the voices below all use number 0.
    root.writeFile("wavetable.txt", "wave0\n");
    working_directory = root.path();
    // Read back and not retyped, so the comparison at the end is with the bytes really on disk.
    const std::string before = root.readFile("presets/keep.mz");
    const std::string log = root.path() + "/child.out";

    // The limit holds for a whole process, and an unprivileged process cannot raise its hard limit
    // again. In the child it ends with the child and leaves the other tests alone.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child's output goes to a file, which the parent reads once the child has ended.
        std::freopen(log.c_str(), "w", stdout);
        // Going past the limit raises SIGXFSZ, which ends a process by default. Ignored, the write
        // fails with an error instead, which is the failure the save has to handle.
        std::signal(SIGXFSZ, SIG_IGN);
        Synth s;
        for (int i = 0; i < 6; ++i) s.insertNewVoice(i, 0);
        synth_setting copy;
        s.GetCurrentSetting(&copy);
        // Set only now, when the engine is built and filled, so that the save is the step that
        // meets it.
        rlimit limit{1024, 1024};  // far smaller than a preset with six voices
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool saved = s.savePresetToFile(&copy, "keep");
        // _exit() does not flush stdio buffers, so without this line the message could be missing
        // from the log.
        std::fflush(stdout);
        // _exit() skips the exit handlers and the rest of the test, which belong to the parent.
        // The code is turned round: 0 means that the save reported failure, as it should.
        _exit(saved ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // False if a signal ended the child, in which case the exit code would mean nothing.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The old preset must be whole, neither cut short nor partly overwritten by the failed save.
    EXPECT_EQ(root.readFile("presets/keep.mz"), before);
    const std::string out = readAll(log);
    EXPECT_EQ(out.find(".mz saved."), std::string::npos) << out;
    EXPECT_NE(out.find("File " + root.path() + "/presets/keep.mz could not be saved.\n"), std::string::npos) << out;
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(root.path() + "/presets"))
        left.push_back(e.path().filename().string());
    // Only the old preset is there: the save also removed its unfinished temporary file.
    EXPECT_EQ(left, std::vector<std::string>{"keep.mz"});
}

// Every preset shipped in the sample working directory loads cleanly.
class SamplePresets : public BoardFixture {};

TEST_F(SamplePresets, AllLoadWithEveryWaveKnown) {
    // TIRNEL_SOURCE_DIR has to be defined by the build. The presets are read straight from the
    // source tree, so nothing in this test may save or delete.
    const std::string sample = std::string(TIRNEL_SOURCE_DIR) + "/sample";
    working_directory = sample;
    root.makeDirs("dev");
    std::filesystem::create_symlink("/dev/null", root.path() + "/dev/ttyS1");
    std::filesystem::create_symlink("/dev/null", root.path() + "/dev/ttyS2");
    testing::internal::CaptureStdout();
    Synth s;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(s.waveNames.size(), 128u);
    int loaded = 0;
    // These flags and the sets below collect what the presets use between them. The checks at the
    // end thus fail if the samples stop covering a part of the model.
    bool stopSounds = false, midiOut = false, bothBlocks[2] = {false, false};
    std::set<int> stringsWithVoices, targetKinds;
    for (const auto& e : std::filesystem::directory_iterator(sample + "/presets")) {
        const std::string file = e.path().filename().string();
        // Everything in the directory must be a preset; the last three characters are then cut off
        // to get the name to load.
        ASSERT_EQ(file.substr(file.size() - 3), ".mz");
        const std::string name = file.substr(0, file.size() - 3);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(s.loadPresetFromFile(name));
        // The exact text is what proves every wave known: an unknown one would print a line of its
        // own before this one.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Preset file " + sample + "/presets/" + file + " loaded.\n");
        ++loaded;
        for (int i = 0; i < 6; ++i) {
            if (!s.setting.voices[i].empty()) stringsWithVoices.insert(i);
            if (!s.setting.stop_sound[i].empty()) stopSounds = true;
            // Channel 0 is a valid MIDI output channel, so the test is for 0 and above; a negative
            // number means none.
            if (s.setting.midi_out_channel[i] >= 0) midiOut = true;
            for (const voice& v : s.setting.voices[i]) {
                if (v.fxb0_on) bothBlocks[0] = true;
                if (v.fxb1_on) bothBlocks[1] = true;
            }
        }
        for (int kind = 0; kind < kControlKinds; ++kind) {
            for (const auto& a : s.setting.controls[kind]) {
                // -1 is no assignment's name. It only marks that some preset uses the variation
                // control.
                if (kind == variation) targetKinds.insert(-1);
                // Sorts names into groups: 60 to 80 count as 60, and those below 60 as well as 131
                // count as 1, so 72 becomes 60. Other names stand for themselves, so one outside
                // the known groups would appear in the set and fail the comparison below.
                targetKinds.insert(a.name >= 60 && a.name <= 80 ? 60 : (a.name < 60 || a.name == 131 ? 1 : a.name));
            }
        }
    }
    // Guards against an empty or nearly empty directory, where the loop above would check next to
    // nothing.
    EXPECT_GE(loaded, 5);
    EXPECT_TRUE(std::filesystem::exists(sample + "/presets/[default].mz"));
    EXPECT_EQ(stringsWithVoices.size(), 6u);
    EXPECT_TRUE(stopSounds && midiOut && bothBlocks[0] && bothBlocks[1]);
    // effects, voices, velocity, pitch, controllers and variation
    EXPECT_EQ(targetKinds, (std::set<int>{-1, 1, 60, 81, 82, 83}));
}

}  // namespace
