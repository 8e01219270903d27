// The chip's stand-in: what FluidSynth plays for the parameter messages the
// link carries, and the console naming of those it has no equivalent for.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Pitch.h"
#include "sim/FluidSynthesizer.h"
#include "sim/Limiter.h"
#include "sim/WavFile.h"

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

// What has no FluidSynth equivalent is listed once at the start (so a
// preset load does not print a line per parameter); only what the chip
// itself would not know is named, once, when it arrives.
TEST_F(Fluid, OnlyUnknownParametersAreNamedOnce) {
    synth->nrpn(5, 0x01, 0x63, 70);  // amplitude attack
    synth->nrpn(5, 0x01, 0x20, 50);  // filter cut-off
    synth->nrpn(0, 0x37, 0x5E, 64);  // master volume
    synth->nrpn(0, 0x3A, 0x31, 80);  // modulation level (chorus)
    synth->gsParameter(1, 0x400133, 64);  // reverb level
    for (int i = 0; i < 3; ++i) {
        synth->nrpn(0, 0x37, 0x55, 2);          // equaliser on
        synth->nrpn(0, 0x3A + i % 2, 0x62, i);  // distortion drive, blocks 0 and 1
        synth->controller(i, 79, 4);            // filter type
        synth->gsParameter(1, 0x400130, 6);     // a reverb delay type
    }
    EXPECT_TRUE(console.empty()) << console.front();
    for (int i = 0; i < 3; ++i) {
        synth->nrpn(0, 0x3A + i % 2, 0x7A, i);  // no such block parameter
        synth->nrpn(0, 0x12, 0x34, 1);
    }
    const std::vector<std::string> expected = {
        "chip stand-in: effect block parameter 7A has no FluidSynth equivalent; not rendered.",
        "chip stand-in: NRPN 12 34 has no FluidSynth equivalent; not rendered.",
    };
    EXPECT_EQ(console, expected);
    const std::string listed = FluidSynthesizer::notRendered();
    for (const char* kind : {"equaliser", "distortion", "filter type", "reverb's delay types"})
        EXPECT_NE(listed.find(kind), std::string::npos) << kind;
}

TEST_F(Fluid, MasterVolumeZeroSilences) {
    synth->programChange(0, 0, 24);
    synth->nrpn(0, 0x37, 0x5E, 0);
    synth->noteOn(0, 57, 127);
    EXPECT_EQ(pitch(), 0.0);
}

// The reverb's tail after a short note: the energy from 0.5 s to 2 s after
// its release, with the chip's reverb type and time.
double reverbTail(int type, int time) {
    FluidSynthesizer synth(FluidSynthesizer::defaultSoundfont(), "chip stand-in", [](const std::string&) {});
    // As the program sends them: the type, then the time right after it.
    synth.gsParameter(1, 0x400130, type);
    synth.gsParameter(1, 0x400134, time);
    synth.gsParameter(1, 0x400133, 127);  // level
    synth.programChange(0, 0, 115);       // a woodblock: a short dry sound
    synth.controller(0, 91, 127);         // reverb send
    const int rate = FluidSynthesizer::kSampleRate;
    std::vector<float> stereo(2 * static_cast<std::size_t>(rate) * 2);
    synth.noteOn(0, 72, 127);
    synth.render(stereo.data(), rate / 10);
    synth.noteOff(0, 72);
    synth.render(stereo.data(), rate / 2);
    synth.render(stereo.data(), rate * 3 / 2);
    double energy = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(rate) * 3; ++i) energy += stereo[i] * stereo[i];
    return energy;
}

TEST(FluidReverb, TypeChoosesTheCharacterAndTimeScalesIt) {
    if (FluidSynthesizer::defaultSoundfont().empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
    // Same time, room 1 against hall 2: the hall rings on.
    const double room = reverbTail(0, 64), hall = reverbTail(4, 64);
    EXPECT_GT(hall, 2 * room) << "room 1 " << room << ", hall 2 " << hall;
    // Same type, a longer time: a longer tail.
    EXPECT_GT(reverbTail(0, 127), 2 * reverbTail(0, 10));
    // Every room type is its own.
    for (int type = 1; type <= 5; ++type) {
        const auto a = FluidSynthesizer::reverbSetting(type - 1, 64, 0), b = FluidSynthesizer::reverbSetting(type, 64, 0);
        EXPECT_TRUE(a.roomSize != b.roomSize || a.damping != b.damping || a.width != b.width) << type;
    }
}

// How long a legato glide from A4 to A5 takes to arrive, from the pitch of
// the rendered sound in 20 ms steps.
double glideMilliseconds(FluidSynthesizer& synth, int portamento) {
    const int rate = FluidSynthesizer::kSampleRate;
    synth.controller(0, 5, portamento);
    synth.programChange(0, 0, 80);  // a sustained lead
    synth.noteOn(0, 69, 127);
    std::vector<float> stereo(2 * static_cast<std::size_t>(rate) * 3);
    synth.render(stereo.data(), rate / 4);
    synth.noteOn(0, 81, 127);  // before the old note's note-off: legato
    synth.render(stereo.data(), rate * 3);
    synth.noteOff(0, 69);
    synth.noteOff(0, 81);
    synth.controller(0, 120, 0);
    constexpr int kWindow = 4096, kStep = 882;  // 20 ms
    for (int at = 0; at + kWindow < rate * 3; at += kStep) {
        std::vector<float> mono(kWindow);
        for (int i = 0; i < kWindow; ++i) mono[i] = stereo[2 * (at + i)] + stereo[2 * (at + i) + 1];
        // The window's end is where the pitch has arrived.
        if (std::fabs(semitonesBetween(dominantPitch(mono, rate, 300, 1500), noteFrequency(81))) < 0.5)
            return (at + kWindow) * 1000.0 / rate;
    }
    return 3000;
}

TEST_F(Fluid, PortamentoGlidesFromMillisecondsToASecondAndAHalf) {
    struct Case {
        int value;
        double lowest, highest;  // ms, with the analysis window's 93 ms and the old note's release as slack
    };
    for (const Case c : {Case{0, 0, 250}, Case{64, 300, 560}, Case{127, 1350, 1750}}) {
        const double expected = FluidSynthesizer::portamentoMilliseconds(c.value);
        EXPECT_GE(expected, c.lowest - 100);
        const double heard = glideMilliseconds(*synth, c.value);
        EXPECT_GE(heard, c.lowest) << "portamento " << c.value << " (" << expected << " ms)";
        EXPECT_LE(heard, c.highest) << "portamento " << c.value << " (" << expected << " ms)";
    }
}

TEST(Limiter, PassesQuietSoundAndNeverReachesFullScale) {
    const std::pair<float, float> cases[] = {
        {0.0f, 0.0f}, {0.5f, 0.5f}, {-0.75f, -0.75f}, {0.9f, -1}, {2.0f, -1}, {-50.0f, -1}, {1e9f, -1},
    };
    for (auto [in, out] : cases) {
        const float limited = limiter::limit(in);
        if (out != -1) {
            EXPECT_EQ(limited, out) << in;
        }
        EXPECT_LT(std::fabs(limited), limiter::kCeiling) << in;
        EXPECT_LT(std::abs(pcm16(limited)), 32767) << in;
        EXPECT_EQ(std::signbit(limited), std::signbit(in)) << in;
    }
    // Louder in, louder (or as loud) out: no fold-back.
    for (float x = 0.7f; x < 3.0f; x += 0.01f) EXPECT_LE(limiter::limit(x), limiter::limit(x + 0.01f)) << x;
}

// The strum benchmark's load: six strings of three voices at full velocity.
// Unlimited, the chip's stand-in passes full scale; limited, it never does.
TEST_F(Fluid, EighteenLoudVoicesAreLimitedBelowFullScale) {
    for (int ch = 0; ch < 18; ++ch) {
        synth->programChange(ch, 0, 30);  // distortion guitar
        synth->controller(ch, 7, 127);
        synth->noteOn(ch, 40 + 5 * (ch % 6) + ch / 6, 127);
    }
    synth->nrpn(0, 0x37, 0x5E, 127);  // master volume up
    std::vector<float> stereo(2 * 22050);
    synth->render(stereo.data(), 22050);
    float raw = 0;
    for (float v : stereo) raw = std::max(raw, std::fabs(v));
    EXPECT_GT(raw, 1.0f) << "the load is not loud enough to show anything";
    limiter::limit(stereo.data(), stereo.size());
    for (float v : stereo) ASSERT_LT(std::abs(pcm16(v)), 32767);
}

}  // namespace
