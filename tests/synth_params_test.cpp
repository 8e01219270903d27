/*
 * Checks that engine setters put the expected MIDI bytes on the link and leave the expected value
 * in the stored settings. The fixture fills channels until string 1's voice sits on port 1 and
 * string 3's on port 2, then empties the capture. In the table, a row calls the setter, builds the
 * expected stream with Wire and may name a stored value to compare. Two separate tests cover
 * effect routing on channel 20 and the resending of a whole voice whose fields were written
 * directly. The capture has to be drained before the call under test, or setup traffic would be
 * compared too.
 */
#include <gtest/gtest.h>

#include <functional>

#include "SynthFixture.h"

namespace {

class SynthParams : public SynthFixture {
protected:
    void SetUp() override {
        // This override replaces the base SetUp, so the base version has to be called explicitly,
        // before the engine is used.
        SynthFixture::SetUp();
        // Voice 0 of string 1 on channel 0; voice 0 of string 2 on channel 1;
        // channels 2..15 and 17 go to string 5, so that string 3's voice
        // lands on channel 18 (port 2).
        synth->insertNewVoice(1, 0);
        synth->insertNewVoice(2, 0);
        for (int i = 0; i < 14; ++i) synth->insertNewVoice(5, 0);
        // Two voices plus fourteen fill channels 0 to 15. The next voice gets 17 because channel
        // 16 is skipped, which puts the one after it on 18.
        synth->insertNewVoice(5, 0);  // channel 17
        synth->insertNewVoice(3, 2);  // channel 18
        // A message for channel 0 makes the link leave port 2, so a case that then addresses
        // channel 18 has to produce the port prefix 0xF5 0x02 itself.
        synth->setPan(1, 0, 64);      // back on port 1
        // Reading the capture also empties it, so the bytes sent during setup do not reach the
        // comparisons.
        linkBytes();
    }
};

struct Setter {
    // Also becomes the last part of the test name, so it must be unique in the table and use only
    // letters, digits and underscores.
    const char* name;
    std::function<void(Synth&)> call;
    // Appends the expected bytes to the given Wire. A row that must send nothing leaves it
    // untouched.
    std::function<void(Wire&)> expect;
    // Two fields can be folded into one number, as in type * 10 + on.
    std::function<int(const Synth&)> stored;  // may be empty
    int storedValue;
};

// googletest finds this overload through argument-dependent lookup, so it must stay in the
// namespace of Setter. Without it a failure would print the struct as raw bytes.
void PrintTo(const Setter& s, std::ostream* os) { *os << s.name; }

class SetterMessages : public SynthParams, public ::testing::WithParamInterface<Setter> {};

TEST_P(SetterMessages, SendsAndStores) {
    Wire w = linkWire();
    GetParam().call(*synth);
    GetParam().expect(w);
    // An EXPECT, not an ASSERT, so that wrong bytes do not hide a wrong stored value.
    EXPECT_EQ(streamDifference(linkBytes(), w.bytes), "");
    // Rows built with nullptr hold an empty std::function, and calling that would throw
    // std::bad_function_call.
    if (GetParam().stored) {
        EXPECT_EQ(GetParam().stored(*synth), GetParam().storedValue);
    }
}

// Both helpers index a voice that SetUp must have inserted. This one is on channel 18, the next on
// channel 0.
const voice& v3(const Synth& s) { return s.setting.voices[3][0]; }
const voice& v1(const Synth& s) { return s.setting.voices[1][0]; }

// The bitcrusher rows pin a scaling between stored and sent values. Input above 127 is limited, so
// 200 is stored as 127; negative input sends nothing and leaves 0. The bit resolution bytes fit 17
// minus the whole part of value / 7.5, or 0 when that part is 0: 15 gives 17 - 2 = 15, 119 gives
// 17 - 15 = 2, 120 gives 17 - 16 = 1 and 7 gives 0. MixerPanBlock1 spells out its bytes, parameter
// 0x3B 0x2B and data 0x40 = 64, without relying on the nrpn helper.
INSTANTIATE_TEST_SUITE_P(
    Table, SetterMessages,
    ::testing::Values(
        Setter{"EQOnSendsTwo", [](Synth& s) { s.setEQOn(true); }, [](Wire& w) { w.nrpn(0, 0x37, 0x55, 2); },
               [](const Synth& s) { return int(s.setting.equalizer.on); }, 1},
        Setter{"EQHighMidQ", [](Synth& s) { s.setEQHighMidQ(70); }, [](Wire& w) { w.nrpn(0, 0x37, 0x02, 70); },
               [](const Synth& s) { return s.setting.equalizer.high_mid_q; }, 70},
        Setter{"EQLowerFrequency", [](Synth& s) { s.setEQLowerBandFrequency(30); },
               [](Wire& w) { w.nrpn(0, 0x37, 0x0D, 30); },
               [](const Synth& s) { return s.setting.equalizer.lower.frequency; }, 30},
        Setter{"SynthesizerVolume", [](Synth& s) { s.setSynthesizerVolume(90); },
               [](Wire& w) { w.nrpn(0, 0x37, 0x07, 90); }, nullptr, 0},
        Setter{"MixerPanBlock1", [](Synth& s) { s.setMixerPan(1, 64); },
               [](Wire& w) { w.raw({0xB0, 0x63, 0x3B, 0x62, 0x2B, 0x06, 0x40}); },
               [](const Synth& s) { return s.setting.fx[1].mixer.pan; }, 64},
        Setter{"DelayTimeBlock0", [](Synth& s) { s.setDelayTime(0, 99); }, [](Wire& w) { w.nrpn(0, 0x3A, 0x5D, 99); },
               [](const Synth& s) { return s.setting.fx[0].delay.time; }, 99},
        Setter{"CompressorOn", [](Synth& s) { s.setCompressorOn(1, true); },
               [](Wire& w) { w.nrpn(0, 0x3B, 0x41, 1); },
               [](const Synth& s) { return int(s.setting.fx[1].compression.on); }, 1},
        Setter{"InvalidBlockDoesNothing", [](Synth& s) { s.setDistortionLevel(2, 5); }, [](Wire&) {}, nullptr, 0},
        Setter{"BitResolution200", [](Synth& s) { s.setBitcrusherBitResolution(0, 200); },
               [](Wire& w) { w.nrpn(0, 0x3A, 0x25, 1); },
               [](const Synth& s) { return s.setting.fx[0].bitcrusher.bitresolution; }, 127},
        Setter{"BitResolution7", [](Synth& s) { s.setBitcrusherBitResolution(0, 7); },
               [](Wire& w) { w.nrpn(0, 0x3A, 0x25, 0); }, nullptr, 0},
        Setter{"BitResolution8", [](Synth& s) { s.setBitcrusherBitResolution(0, 8); },
               [](Wire& w) { w.nrpn(0, 0x3A, 0x25, 16); }, nullptr, 0},
        Setter{"BitResolution15", [](Synth& s) { s.setBitcrusherBitResolution(0, 15); },
               [](Wire& w) { w.nrpn(0, 0x3A, 0x25, 15); }, nullptr, 0},
        Setter{"BitResolution119", [](Synth& s) { s.setBitcrusherBitResolution(0, 119); },
               [](Wire& w) { w.nrpn(0, 0x3A, 0x25, 2); }, nullptr, 0},
        Setter{"BitResolution120", [](Synth& s) { s.setBitcrusherBitResolution(1, 120); },
               [](Wire& w) { w.nrpn(0, 0x3B, 0x25, 1); }, nullptr, 0},
        Setter{"BitResolutionNegative", [](Synth& s) { s.setBitcrusherBitResolution(0, -1); }, [](Wire&) {},
               [](const Synth& s) { return s.setting.fx[0].bitcrusher.bitresolution; }, 0},
        Setter{"Downsampling200", [](Synth& s) { s.setBitcrusherDownsampling(0, 200); },
               [](Wire& w) { w.nrpn(0, 0x3A, 0x26, 16); },
               [](const Synth& s) { return s.setting.fx[0].bitcrusher.downsampling; }, 127},
        Setter{"Downsampling7", [](Synth& s) { s.setBitcrusherDownsampling(0, 7); },
               [](Wire& w) { w.nrpn(0, 0x3A, 0x26, 1); }, nullptr, 0},
        Setter{"Downsampling126", [](Synth& s) { s.setBitcrusherDownsampling(0, 126); },
               [](Wire& w) { w.nrpn(0, 0x3A, 0x26, 16); }, nullptr, 0},
        Setter{"DownsamplingNegative", [](Synth& s) { s.setBitcrusherDownsampling(1, -5); }, [](Wire&) {},
               [](const Synth& s) { return s.setting.fx[1].bitcrusher.downsampling; }, 0},
        Setter{"ModulationOffThenOn",
               [](Synth& s) {
                   s.setModulationType(0, 5);
                   // Off goes out as type 0 on the same parameter 0x30, while the stored type
                   // stays 5 so that switching on can send it again. The stored check is 5 * 10 +
                   // 1 = 51.
                   s.setModulationOn(0, false);
                   s.setModulationOn(0, true);
               },
               [](Wire& w) { w.nrpn(0, 0x3A, 0x30, 5).nrpn(0, 0x3A, 0x30, 0).nrpn(0, 0x3A, 0x30, 5); },
               [](const Synth& s) { return s.setting.fx[0].modulation.type * 10 + s.setting.fx[0].modulation.on; },
               51},
        Setter{"ReverbTypeResendsFive",
               [](Synth& s) {
                   // Level and time are moved off their start values first, so the resend shows
                   // that it reads the stored settings.
                   s.setReverbLevel(90);
                   s.setReverbTime(11);
                   s.setReverbType(2);
               },
               [](Wire& w) {
                   w.gs(0x33, 90).gs(0x34, 11);
                   w.gs(0x30, 2).gs(0x32, 0).gs(0x33, 90).gs(0x34, 11).gs(0x35, 0).gs(0x37, 0);
               },
               [](const Synth& s) { return s.setting.reverb.type; }, 2},
        Setter{"PanOnChannel18", [](Synth& s) { s.setPan(3, 0, 64); }, [](Wire& w) { w.cc(18, 10, 64); },
               [](const Synth& s) { return v3(s).pan; }, 64},
        Setter{"PanThenLowChannel",
               [](Synth& s) {
                   s.setPan(3, 0, 64);
                   // Returning to channel 0 needs a second port switch. The first status byte is
                   // 0xB2 because 18 - 16 = 2, the second is 0xB0.
                   s.setPan(1, 0, 3);
               },
               [](Wire& w) { w.raw({0xF5, 0x02, 0xB2, 0x0A, 0x40, 0xF5, 0x01, 0xB0, 0x0A, 0x03}); }, nullptr, 0},
        Setter{"AmpAttackNRPN", [](Synth& s) { s.setAmpEnvAttack(1, 0, 12); },
               [](Wire& w) { w.nrpn(0, 0x01, 0x63, 12); },
               [](const Synth& s) { return v1(s).amplitude_attack; }, 12},
        Setter{"VibratoDelayNRPN", [](Synth& s) { s.setVibrateDelay(3, 0, 13); },
               [](Wire& w) { w.nrpn(18, 0x01, 0x0A, 13); }, nullptr, 0},
        Setter{"DetuneCoarseRPN", [](Synth& s) { s.setDetuneCourse(1, 0, 70); },
               [](Wire& w) { w.rpn(0, 0x00, 0x02, 70); }, [](const Synth& s) { return v1(s).detune_course; }, 70},
        Setter{"BendRangeRPN", [](Synth& s) { s.setPitchBendSemitones(1, 0, 12); },
               [](Wire& w) { w.rpn(0, 0x00, 0x00, 12); }, nullptr, 0},
        Setter{"FilterReleaseCC", [](Synth& s) { s.setFilterRelease(1, 0, 33); }, [](Wire& w) { w.cc(0, 82, 33); },
               nullptr, 0},
        Setter{"WaveIsBankAndProgram", [](Synth& s) { s.setWave(3, 0, 7); }, [](Wire& w) { w.program(18, 0, 7); },
               [](const Synth& s) { return v3(s).wave; }, 7},
        Setter{"PitchWheel", [](Synth& s) { s.setPitchWheel(1, 0, 8192); }, [](Wire& w) { w.pitch(0, 8192); },
               [](const Synth& s) { return v1(s).pitch_wheel; }, 8192},
        Setter{"VoiceVelocityStoresOnly", [](Synth& s) { s.setVoiceVelocity(1, 0, 90); }, [](Wire&) {},
               [](const Synth& s) { return v1(s).velocity; }, 90},
        Setter{"FxRoutingBlock1OnChannel18", [](Synth& s) { s.setFxBlockOn(3, 0, 1, true); },
               [](Wire& w) { w.raw({0xF5, 0x02, 0xF0, 0x41, 0x00, 0x42, 0x12, 0x40, 0x42, 0x22, 0x02, 0x00, 0xF7}); },
               [](const Synth& s) { return int(v3(s).fxb1_on); }, 1},
        Setter{"FxRoutingLastWins",
               [](Synth& s) {
                   s.setFxBlockOn(1, 0, 1, true);
                   s.setFxBlockOn(1, 0, 0, true);
                   // The byte sent follows the latest call and not the stored flags: this one
                   // sends 0 although block 0 is still stored as on, which gives 1 * 10 + 0 = 10.
                   s.setFxBlockOn(1, 0, 1, false);
               },
               [](Wire& w) { w.routing(0, 2).routing(0, 1).routing(0, 0); },
               [](const Synth& s) { return v1(s).fxb0_on * 10 + v1(s).fxb1_on; }, 10},
        Setter{"InvalidVoiceDoesNothing",
               [](Synth& s) {
                   // String 1 holds only voice 0, so index 1 is past its end; strings 6 and 0 were
                   // given no voice at all.
                   s.setPan(1, 1, 5);
                   s.setPan(6, 0, 5);
                   s.setFxBlockOn(0, 0, 0, true);
               },
               [](Wire&) {}, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SynthParams, FxRoutingOnChannel20) {
    // Free channels 19 and 20: two more voices after channel 18.
    synth->insertNewVoice(4, 0);
    synth->insertNewVoice(4, 0);
    ASSERT_EQ(synth->setting.voices[4][1].channel, 20);
    linkBytes();
    Wire w = linkWire();
    synth->setFxBlockOn(4, 1, 1, true);
    // The address byte depends on the channel: 0x40 + (20 - 16) = 0x44, where channel 18 has 0x42.
    w.sysexTo(20, {0xF0, 0x41, 0x00, 0x42, 0x12, 0x40, 0x44, 0x22, 0x02, 0x00, 0xF7});
    EXPECT_EQ(streamDifference(linkBytes(), w.bytes), "");
}

TEST_F(SynthParams, SendParamToSynthResendsTheWholeVoice) {
    // Writing through the reference changes the stored voice without sending anything, so the
    // stream holds only what SendParamToSynth produces.
    voice& v = synth->setting.voices[3][0];
    v.wave = 5;
    v.amplitude_attack = 1;
    v.amplitude_decay = 2;
    v.amplitude_release = 3;
    v.filter_frequency = 4;
    v.filter_resonance = 5;
    v.detune_course = 6;
    v.detune_fine = 7;
    v.vibrate_rate = 8;
    v.vibrate_depth = 9;
    v.vibrate_delay = 10;
    v.channel_volume = 11;
    v.portamento_time = 12;
    v.pan = 13;
    v.pitch_bend_semitones = 14;
    v.pitch_wheel = 300;
    v.reverb_send = 15;
    v.filter_type = 16;
    v.filter_attack = 17;
    v.filter_decay = 18;
    v.filter_release = 19;
    v.fxb0_on = true;
    v.fxb1_on = true;
    Wire w = linkWire();
    synth->SendParamToSynth(3, 0);
    // Streams are compared by position, so these lines also fix the order of the resend, with the
    // program first and the bend range before the pitch wheel.
    w.program(18, 0, 5);
    w.nrpn(18, 1, 0x63, 1).nrpn(18, 1, 0x64, 2).nrpn(18, 1, 0x66, 3).nrpn(18, 1, 0x20, 4).nrpn(18, 1, 0x21, 5);
    w.rpn(18, 0, 2, 6).rpn(18, 0, 1, 7);
    w.nrpn(18, 1, 0x08, 8).nrpn(18, 1, 0x09, 9).nrpn(18, 1, 0x0A, 10);
    w.cc(18, 7, 11).cc(18, 5, 12).cc(18, 10, 13);
    w.rpn(18, 0, 0, 14).pitch(18, 300);
    w.cc(18, 91, 15).cc(18, 79, 16).cc(18, 80, 17).cc(18, 81, 18).cc(18, 82, 19);
    w.routing(18, 1);  // block 0 wins when both are set
    EXPECT_EQ(streamDifference(linkBytes(), w.bytes), "");
    // Routing to block 0 alone must not clear the stored flag of block 1.
    EXPECT_TRUE(v.fxb1_on);
}

}  // namespace
