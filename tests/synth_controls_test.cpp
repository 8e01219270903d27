#include <gtest/gtest.h>

#include <cstdlib>

#include "SynthFixture.h"

namespace {

// String 1 has one voice on channel 0; string 3 routes to MIDI output 2.
class Controls : public SynthFixture {
protected:
    void SetUp() override {
        SynthFixture::SetUp();
        synth->insertNewVoice(1, 0);
        synth->setMidiOutChannel(3, 2);
        linkBytes();
        outBytes();
    }
    void expectLink(const Wire& w) { EXPECT_EQ(streamDifference(linkBytes(), w.bytes), ""); }
    void expectOut(const Wire& w) { EXPECT_EQ(streamDifference(outBytes(), w.bytes), ""); }
};

TEST_F(Controls, EveryRecordOfTheListInOrder) {
    synth->assignCC(touch_x, 1, 4, 74, false, 0, 127);
    synth->assignSynthEffect(touch_x, 3, 1, false, 0, 127);  // distortion level, block 1
    synth->sendControl(touch_x, 100, 200);                     // 127 * 100 / 200 = 63
    expectOut(Wire(false).cc(4, 74, 63));
    expectLink(Wire().nrpn(0, 0x3B, 0x66, 63));
    EXPECT_EQ(synth->setting.fx[1].distortion.level, 63);
}

struct Scaling {
    int value;
    int max;
    bool inverse;
    int sent;
};

class ControlScaling : public Controls, public ::testing::WithParamInterface<Scaling> {};

TEST_P(ControlScaling, ScalesAndInverts) {
    synth->assignCC(ball_y, 1, 0, 1, GetParam().inverse, 0, 127);
    synth->sendControl(ball_y, GetParam().value, GetParam().max);
    expectOut(Wire(false).cc(0, 1, GetParam().sent));
}

INSTANTIATE_TEST_SUITE_P(Table, ControlScaling,
                         ::testing::Values(Scaling{0, 550, false, 0}, Scaling{550, 550, false, 127},
                                           Scaling{275, 550, false, 63}, Scaling{0, 550, true, 127},
                                           Scaling{550, 550, true, 0}, Scaling{1, 2, false, 63}));

struct Drag {
    int centre;
    bool inverse;
    int value;
    int sentValue;  // after scaling the reshaped value, low 8 bits
    int max = 200;
};

class DragCentre : public Controls, public ::testing::WithParamInterface<Drag> {};

TEST_P(DragCentre, ReshapesAroundTheCentre) {
    synth->assignCC(drag_x, 1, 0, 20, GetParam().inverse, 0, 127);
    synth->setDragCenterCC(1, 0, 20, GetParam().centre);
    synth->sendControl(drag_x, GetParam().value, GetParam().max);
    expectOut(Wire(false).cc(0, 20, GetParam().sentValue));
}

// max 200, half 100. Centre 64: p = 200 * 65 / 128 = 101, so value 100
// becomes 101 (sent 127 * 101 / 200 = 64). Centre 0: p = 1. Inverted
// centre 64: k = 64, p = 100.
INSTANTIATE_TEST_SUITE_P(Table, DragCentre,
                         ::testing::Values(Drag{64, false, 100, 64}, Drag{64, false, 0, 0},
                                           Drag{64, false, 200, 127}, Drag{64, false, 50, 31},
                                           Drag{64, false, 150, 95}, Drag{0, false, 100, 0},
                                           Drag{0, false, 150, 63}, Drag{127, false, 100, 127},
                                           Drag{64, true, 100, 127 - 63}, Drag{64, true, 200, 0}));

// Centres read from preset files are unbounded. Worked by hand in 64 bits,
// e.g. centre 10000000, max 550: k = 10000001, p = 550 * k / 128 = 42968754;
// value 10 < 275 gives 10 * p / 275 = 1562500, scaled 127 * 1562500 / 550 =
// 360795: far above 127, so 127 is sent (never a byte of 128 or more, which
// would read as a status byte). Centre INT_MIN makes p negative: 0.
INSTANTIATE_TEST_SUITE_P(UnboundedCentre, DragCentre,
                         ::testing::Values(Drag{10000000, false, 10, 127, 550}, Drag{10000000, false, 300, 127, 550},
                                           Drag{2147483647, false, 101, 127, 200},
                                           Drag{-2147483647 - 1, false, 10, 0, 550},
                                           Drag{-2147483647 - 1, true, 275, 0, 550}));

TEST_F(Controls, PitchTargetsFollowTheRawValueAndStopAt16383) {
    synth->assignMidiPitch(drag_y, 5, false, 0, 127);
    synth->assignMidiPitch(touch_y, 6, true, 0, 127);
    synth->assignSynthVoiceParam(drag_y, 74, 1, 0, false, 0, 127);
    synth->setDragCenterMidiPitch(5, 0);  // no reshaping for pitch targets
    synth->sendControl(drag_y, 300, 300);
    synth->sendControl(drag_y, 150, 300);
    synth->sendControl(touch_y, 0, 300);
    synth->sendControl(touch_y, 75, 300);
    expectOut(Wire(false).pitch(5, 16383).pitch(5, 8192).pitch(6, 16383).pitch(6, 12288));
    expectLink(Wire().pitch(0, 16383).pitch(0, 8192));
    EXPECT_EQ(synth->setting.voices[1][0].pitch_wheel, 8192);
}

TEST_F(Controls, TargetsReachTheirSetters) {
    synth->assignSynthEffect(ball_x, 1, 0, false, 0, 127);    // distortion on
    synth->assignSynthEffect(ball_x, 131, 1, false, 0, 127);  // modulation on: resends type
    synth->assignSynthEffect(ball_x, 29, 0, false, 0, 127);   // reverb type: six messages
    synth->assignSynthEffect(ball_x, 44, 0, false, 0, 127);   // low-mid Q
    synth->assignSynthEffect(ball_x, 53, 1, false, 0, 127);   // bit resolution: mapped
    synth->assignSynthEffect(ball_x, 30, 0, false, 0, 127);   // no target
    synth->assignSynthVoiceParam(ball_x, 72, 1, 0, false, 0, 127);  // pan
    synth->assignSynthVoiceParam(ball_x, 72, 1, 5, false, 0, 127);  // voice gone: nothing
    synth->assignMidiVelocity(ball_x, 3, true, 0, 127);
    synth->sendControl(ball_x, 127, 127);
    Wire w;
    w.nrpn(0, 0x3A, 0x61, 1).nrpn(0, 0x3B, 0x30, 1);
    w.gs(0x30, 127).gs(0x32, 0).gs(0x33, 64).gs(0x34, 0).gs(0x35, 0).gs(0x37, 0);
    w.nrpn(0, 0x37, 0x01, 127).nrpn(0, 0x3B, 0x25, 1).cc(0, 10, 127);
    expectLink(w);
    EXPECT_EQ(synth->stringVelocity[3], 0);  // inverted: 127 - 127
    synth->sendControl(ball_x, 0, 127);       // switches off at 0
    EXPECT_FALSE(synth->setting.fx[0].distortion.on);
    EXPECT_FALSE(synth->setting.fx[1].modulation.on);
    EXPECT_EQ(synth->stringVelocity[3], 127);
}

TEST_F(Controls, VariationAtNoteOn) {
    synth->assignCC(variation, 1, 2, 30, false, 10, 10);   // channel 2: applies to string 3
    synth->assignCC(variation, 1, 7, 31, false, 0, 127);   // other channel: skipped
    synth->assignMidiVelocity(variation, 3, false, 40, 60);
    synth->assignSynthEffect(variation, 3, 0, true, 20, 30);  // effects always apply
    std::srand(1234);
    synth->sendNoteOn(3, 0, true, true, false);
    std::srand(1234);
    std::rand();  // the fixed-range record draws too
    const int velocity = static_cast<int>(static_cast<unsigned>(std::rand()) % 21u) + 40;
    const int level = 127 - (static_cast<int>(static_cast<unsigned>(std::rand()) % 11u) + 20);
    Wire out(false);
    // The old note ends before the variation runs; the new velocity counts.
    out.noteOff(2, 0).cc(2, 30, 10).noteOn(2, 38, velocity);
    expectOut(out);
    expectLink(Wire().nrpn(0, 0x3A, 0x66, level));
}

// A MIDI pitch bend drawn at note-on belongs to the output channel it
// names: the string on channel 2 bends it, the synthesizer string (channel 0)
// and the record for channel 5 are left alone.
TEST_F(Controls, VariationOnAMidiPitchFollowsItsChannel) {
    synth->assignMidiPitch(variation, 2, false, 64, 64);
    synth->assignMidiPitch(variation, 5, false, 100, 100);
    for (auto& n : synth->lastNote) n = -1;
    synth->sendNoteOn(3, 0, true, true, false);
    synth->sendNoteOn(1, 0, true, true, false);
    expectOut(Wire(false).pitch(2, 64 * 16384 / 127).noteOn(2, 38, 127));
    expectLink(Wire().cc(0, 7, 100).noteOn(0, 47, 127));
}

TEST_F(Controls, VariationForVoicesAndBackwardRanges) {
    synth->insertNewVoice(1, 0);  // voice 1 on channel 1
    synth->assignSynthVoiceParam(variation, 72, 1, 1, false, 90, 80);  // backwards: used as 80..90
    synth->assignCC(variation, 0, 5, 7, false, 0, 0);
    for (int seed = 0; seed < 20; ++seed) {
        std::srand(static_cast<unsigned>(seed));
        synth->sendVariation(1, 1, 1);
        const int pan = synth->setting.voices[1][1].pan;
        EXPECT_TRUE(pan >= 80 && pan <= 90) << pan;
    }
    synth->sendVariation(1, 0, 0);  // voice 0: the pan record does not apply
    linkBytes();
    synth->sendVariation(2, 1, 5);  // channel 5 controller, range 0..0, on the link
    expectLink(Wire().cc(5, 7, 0));
}

TEST_F(Controls, AssignFindUnassign) {
    synth->assignCC(touch_x, 1, 3, 10, true, 0, 127);
    synth->assignCC(variation, 1, 3, 11, false, 5, 9);
    synth->assignCC(drag_y, 1, 4, 10, false, 0, 127);
    synth->addToControl(string_touch_0, synth->setting.controls[touch_x][0]);
    found_assignments found;
    // The MIDI output's assignments are found on every source, in kind order.
    synth->findAssignAllCC(1, 3, found);
    ASSERT_EQ(found.kinds, (std::vector<int>{touch_x, string_touch_0, variation}));
    EXPECT_EQ(found.records[0], &synth->setting.controls[touch_x][0]);
    EXPECT_EQ(found.records[1], &synth->setting.controls[string_touch_0][0]);
    EXPECT_EQ(found.records[2]->cc, 11);
    EXPECT_EQ(found.records[2]->drag_center, 64);
    EXPECT_EQ(found.records[2]->variation_end, 9);

    synth->unAssignCC(1, touch_x, 3, 10);
    EXPECT_TRUE(synth->setting.controls[touch_x].empty());
    EXPECT_EQ(synth->setting.controls[string_touch_0].size(), 1u);

    synth->assignSynthEffect(ball_x, 20, 1, false, 0, 127);
    synth->assignSynthEffect(ball_y, 20, 0, false, 0, 127);
    synth->addToControl(string_drag_0, synth->setting.controls[ball_x][0]);
    synth->unAssignSynthEffect(20, 1);
    EXPECT_TRUE(synth->setting.controls[ball_x].empty());
    EXPECT_EQ(synth->setting.controls[ball_y].size(), 1u);
    EXPECT_EQ(synth->setting.controls[string_drag_0].size(), 1u);  // string kinds untouched

    synth->assignMidiPitch(touch_y, 9, false, 0, 127);
    synth->assignMidiVelocity(touch_y, 4, false, 0, 127);
    found = {};
    synth->findAssignMidiPitch(9, found);
    EXPECT_EQ(found.kinds, (std::vector<int>{touch_y}));
    found = {};
    synth->findAssignMidiVelocity(4, found);
    EXPECT_EQ(found.kinds, (std::vector<int>{touch_y}));
    synth->unAssignMidiPitch(touch_y, 9);
    synth->unAssignMidiVelocity(touch_y, 4);
    EXPECT_TRUE(synth->setting.controls[touch_y].empty());

    synth->assignSynthVoiceParam(touch_x, 61, 1, 0, false, 0, 127);
    found = {};
    synth->findAssignSynthVoiceParam(61, 1, 0, found);
    EXPECT_EQ(found.kinds.size(), 1u);
    synth->unAssignSynthVoiceParam(61, 1, 0);
    found = {};
    synth->findAssignSynthVoiceParam(61, 1, 0, found);
    EXPECT_TRUE(found.kinds.empty());
}

TEST_F(Controls, DragCentreChangesOnlyTheFirstMatch) {
    synth->assignCC(drag_x, 1, 0, 7, false, 0, 127);
    synth->assignCC(drag_y, 1, 0, 7, false, 0, 127);
    synth->setDragCenterCC(1, 0, 7, 10);
    EXPECT_EQ(synth->setting.controls[drag_x][0].drag_center, 10);
    EXPECT_EQ(synth->setting.controls[drag_y][0].drag_center, 64);
    synth->assignSynthEffect(drag_y, 5, 1, false, 0, 127);
    synth->setDragCenterSynthEffect(5, 1, 99);
    synth->setDragCenterSynthEffect(5, 0, 11);  // other block: no match
    EXPECT_EQ(synth->setting.controls[drag_y][1].drag_center, 99);
}

TEST_F(Controls, StopSoundRecordsAndLearnMessages) {
    synth->assignMidiStopSound(3, 64, 100);
    synth->assignMidiStopSound(3, 11, 90);
    synth->assignMidiStopSound(3, 64, 80);
    EXPECT_EQ(synth->findAssignStopSound(3), (std::vector<std::uint32_t>{0x6440, 0x5A0B, 0x5040}));
    synth->sendLearnStopSound(3, 64);  // the first record with that controller
    synth->sendLearnStopSound(3, 12);  // none: nothing
    synth->sendLearnCC(7, 74);
    expectOut(Wire(false).cc(2, 64, 100).cc(7, 74, 64));
    synth->unAssignMidiStopSound(3, 64);
    EXPECT_EQ(synth->findAssignStopSound(3), (std::vector<std::uint32_t>{0x5A0B}));
    expectLink(Wire());
}

TEST_F(Controls, KindsOutOfRangeAreIgnored) {
    EXPECT_EQ(synth->getControlList(19), nullptr);
    synth->assignCC(19, 1, 0, 7, false, 0, 127);
    synth->sendControl(19, 1, 2);
    expectOut(Wire(false));
}

}  // namespace
