// The chip's stand-in: what FluidSynth plays for the parameter messages the
// link carries, and the console naming of those it has no equivalent for.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Pitch.h"
#include "sim/FluidSynthesizer.h"

namespace {

class Fluid : public ::testing::Test {
protected:
    void SetUp() override {
        synth = std::make_unique<FluidSynthesizer>(FluidSynthesizer::defaultSoundfont(), "chip stand-in",
                                                   [this](const std::string& l) { console.push_back(l); });
        if (!synth->ready()) GTEST_SKIP() << "no General MIDI soundfont installed";
        // As the instrument's reset does: every channel mono, portamento on.
        for (int ch = 0; ch < 32; ++ch) {
            synth->controller(ch, 126, 0);
            synth->controller(ch, 65, 127);
            synth->controller(ch, 5, 0);
        }
        console.clear();
    }

    // The next 0.5 s (after 0.1 s of attack), left and right mixed.
    std::vector<float> listen() {
        std::vector<float> stereo(2 * 22050);
        synth->render(stereo.data(), 4410);
        synth->render(stereo.data(), 22050);
        std::vector<float> mono(22050);
        for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = stereo[2 * i] + stereo[2 * i + 1];
        return mono;
    }
    double pitch() { return dominantPitch(listen(), FluidSynthesizer::kSampleRate, 60, 1500); }

    void expectNote(int note, const char* what) {
        const double heard = pitch();
        EXPECT_LT(std::fabs(semitonesBetween(heard, noteFrequency(note))), 0.5) << what << ": " << heard << " Hz";
    }

    std::vector<std::string> console;
    std::unique_ptr<FluidSynthesizer> synth;
};

TEST_F(Fluid, ProgramNoteAndPortSecondHalf) {
    synth->programChange(17, 0, 24);  // a channel of the link's second port
    synth->noteOn(17, 57, 127);
    expectNote(57, "note on channel 17");
}

TEST_F(Fluid, PitchBendFollowsTheRangeSetByRpn) {
    synth->programChange(0, 0, 24);
    synth->rpn(0, 0, 0, 12);  // bend range: an octave
    synth->noteOn(0, 57, 127);
    synth->pitchBend(0, 16383);
    expectNote(69, "full bend up with a range of 12");
    synth->rpn(0, 0, 0, 2);
    expectNote(59, "full bend up with a range of 2");
}

TEST_F(Fluid, CoarseTuneMovesBySemitones) {
    synth->programChange(3, 0, 24);
    synth->rpn(3, 0, 2, 64 + 7);
    synth->noteOn(3, 57, 127);
    expectNote(64, "coarse tune +7");
}

TEST_F(Fluid, MonoChannelPlaysOnlyTheNewestNote) {
    // The hammer-on order: the new note starts before the old one's
    // note-off. On a mono channel the old note stops at once; in poly mode
    // (controller 127) both ring.
    const int rate = FluidSynthesizer::kSampleRate;
    for (const bool mono : {true, false}) {
        const int ch = mono ? 2 : 4;
        if (!mono) synth->controller(ch, 127, 0);
        synth->programChange(ch, 0, 80);  // a sustained lead
        synth->noteOn(ch, 57, 127);
        synth->noteOn(ch, 64, 127);
        const std::vector<float> heard = listen();
        const double oldNote = levelAt(heard, rate, noteFrequency(57)), newNote = levelAt(heard, rate, noteFrequency(64));
        if (mono)
            EXPECT_LT(oldNote, newNote / 20) << "mono: the old note still sounds";
        else
            EXPECT_GT(oldNote, newNote / 5) << "poly: both notes sound";
        synth->noteOff(ch, 57);
        synth->noteOff(ch, 64);
        synth->controller(ch, 120, 0);
    }
}

TEST_F(Fluid, ParametersWithoutEquivalentAreNamedOnce) {
    // Mapped ones say nothing.
    synth->nrpn(5, 0x01, 0x63, 70);  // amplitude attack
    synth->nrpn(5, 0x01, 0x20, 50);  // filter cut-off
    synth->nrpn(0, 0x37, 0x5E, 64);  // master volume
    synth->nrpn(0, 0x3A, 0x31, 80);  // modulation level (chorus)
    synth->gsParameter(1, 0x400133, 64);  // reverb level
    EXPECT_TRUE(console.empty()) << console.front();
    // Unmapped ones are named the first time only, whichever block or channel.
    for (int i = 0; i < 3; ++i) {
        synth->nrpn(0, 0x37, 0x55, 2);     // equaliser on
        synth->nrpn(0, 0x3A + i % 2, 0x62, i);  // distortion drive, blocks 0 and 1
        synth->controller(i, 79, 4);        // filter type
    }
    const std::vector<std::string> expected = {
        "chip stand-in: equaliser on/off has no FluidSynth equivalent; not rendered.",
        "chip stand-in: distortion drive has no FluidSynth equivalent; not rendered.",
        "chip stand-in: filter type (controller 79) has no FluidSynth equivalent; not rendered.",
    };
    EXPECT_EQ(console, expected);
}

TEST_F(Fluid, MasterVolumeZeroSilences) {
    synth->programChange(0, 0, 24);
    synth->nrpn(0, 0x37, 0x5E, 0);
    synth->noteOn(0, 57, 127);
    EXPECT_EQ(pitch(), 0.0);
}

}  // namespace
