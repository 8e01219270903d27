/*
 * Checks the data model behind the synthesizer: the state and byte stream after construction and
 * reset, the independence of a copied setting, and the reading of wave names from wavetable.txt.
 * The tests on SynthFixture have live ports and compare the bytes sent; those on BoardFixture run
 * without ports, so construction reports failure on stdout while the model stays usable. The
 * working directory has to be set before a Synth is built there, because the constructor reads the
 * catalogue from it.
 */
#include <gtest/gtest.h>

#include "SynthFixture.h"
#include "main/Globals.h"

namespace {

using SynthModel = SynthFixture;

TEST_F(SynthModel, ConstructionStream) {
    Wire w;
    expectedResetStream(w, 0);
    w.nrpn(0, 0x37, 0x5E, 64).nrpn(0, 0x37, 0x07, 100);
    // 32 channels by 128 notes make 4096 note-offs. Wire puts the port-select bytes F5 02 in front
    // of channel 16's first one.
    for (int ch = 0; ch < 32; ++ch)
        for (int note = 0; note < 128; ++note) w.noteOff(ch, note, 0);
    EXPECT_EQ(streamDifference(constructionStream, w.bytes), "");
    EXPECT_EQ(hex(outBytes()), "");  // nothing for the MIDI output
}

TEST_F(SynthModel, DefaultsAfterConstruction) {
    const synth_setting& s = synth->setting;
    for (int i = 0; i < kStrings; ++i) {
        EXPECT_TRUE(s.voices[i].empty());
        EXPECT_TRUE(s.stop_sound[i].empty());
        EXPECT_EQ(s.midi_out_channel[i], -1);
        // The initial 0 counts as a note, unlike -1, so a first strike would send a note-off for
        // note 0.
        EXPECT_EQ(synth->lastNote[i], 0);
        EXPECT_EQ(synth->stringVelocity[i], 127);
    }
    for (const auto& list : s.controls) EXPECT_TRUE(list.empty());
    // Open-string notes start with the highest string; the fret is added, so string 3 at fret 0
    // plays 38.
    EXPECT_EQ(std::vector<int>(s.tuning, s.tuning + 6), (std::vector<int>{52, 47, 43, 38, 33, 28}));
    EXPECT_EQ(synth->getMasterVolume(), 64);
    EXPECT_EQ(s.reverb.type, 4);
    EXPECT_EQ(s.reverb.level, 64);
    EXPECT_EQ(s.equalizer.highest.frequency, 127);
    EXPECT_EQ(s.fx[1].modulation.type, 1);
    EXPECT_EQ(s.fx[1].modulation.rate, 40);
    EXPECT_EQ(s.fx[0].mixer.output_level, 127);
    EXPECT_FALSE(synth->ringingNotes);
    EXPECT_EQ(synth->waveNames.size(), static_cast<std::size_t>(kFixtureWaves));
}

TEST_F(SynthModel, ResetKeepsVolumeAndMasterVolumeAndEmptiesTheSetting) {
    synth->setting.volume = 77;
    synth->setMasterVolume(90);
    synth->insertNewVoice(2, 1);
    synth->assignCC(touch_x, 1, 0, 7, false, 0, 127);
    synth->setMidiOutChannel(4, 3);
    synth->presetName = "song";
    linkBytes();

    Wire w = linkWire();
    synth->resetSettings();
    // The expected stream takes 90, the master volume set above, where the construction stream
    // takes 0.
    expectedResetStream(w, 90);
    EXPECT_EQ(streamDifference(linkBytes(), w.bytes), "");
    EXPECT_EQ(synth->setting.volume, 77);
    EXPECT_EQ(synth->getMasterVolume(), 90);
    EXPECT_TRUE(synth->setting.voices[2].empty());
    EXPECT_TRUE(synth->setting.controls[touch_x].empty());
    EXPECT_EQ(synth->getMidiOutChannel(4), -1);
    EXPECT_EQ(synth->presetName, "");
}

TEST_F(SynthModel, CopyOfTheSettingIsIndependent) {
    synth->insertNewVoice(0, 3);
    synth->assignMidiStopSound(1, 64, 127);
    synth->assignSynthEffect(ball_y, 3, 1, true, 0, 127);
    synth_setting copy;
    synth->GetCurrentSetting(&copy);
    // From here the live setting gets a changed field, a longer list, an edited record and a
    // shortened list; shared storage would show any of these in the copy.
    synth->setPan(0, 0, 10);
    synth->insertNewVoice(0, 4);
    synth->setting.controls[ball_y][0].inverse = false;
    synth->unAssignMidiStopSound(1, 64);
    ASSERT_EQ(copy.voices[0].size(), 1u);
    EXPECT_EQ(copy.voices[0][0].pan, 64);
    EXPECT_EQ(copy.voices[0][0].wave, 3);
    ASSERT_EQ(copy.controls[ball_y].size(), 1u);
    EXPECT_TRUE(copy.controls[ball_y][0].inverse);
    ASSERT_EQ(copy.stop_sound[1].size(), 1u);
    EXPECT_EQ(copy.stop_sound[1][0].value, 127);
}

TEST_F(SynthModel, ConstructionWithoutPortsStillBuildsTheModel) {
    // The fixture's Synth and both port ends go first, so that the local Synth finds no ports to
    // open.
    synth.reset();
    link.reset();
    midiOut.reset();
    testing::internal::CaptureStdout();
    Synth s;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Initialising MIDI... FAILED.\n");
    EXPECT_EQ(s.insertNewVoice(0, 0), 0);
    EXPECT_EQ(s.waveNames.size(), static_cast<std::size_t>(kFixtureWaves));
}

// ---- wave catalogue

struct Catalogue {
    // Becomes the suffix of the test's name, so it may hold only letters and digits.
    const char* name;
    const char* file;
    std::vector<std::string> names;
};

class WaveCatalogue : public BoardFixture, public ::testing::WithParamInterface<Catalogue> {};

TEST_P(WaveCatalogue, ReadsNames) {
    // Set before the Synth is built, as its constructor looks for the file here.
    working_directory = root.path();
    root.writeFile("wavetable.txt", GetParam().file);
    testing::internal::CaptureStdout();
    Synth s;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(s.waveNames, GetParam().names);
}

// Lines end at a line feed, and a carriage return before it is dropped. Emptiness is judged before
// that drop: a bare line feed takes no index, leaving "Strings" at 1, while a carriage return
// alone yields an empty name at 1 and moves "Strings" to 2.
INSTANTIATE_TEST_SUITE_P(
    Files, WaveCatalogue,
    ::testing::Values(Catalogue{"LineFeeds", "Piano\nNylon Guitar\nStrings\n", {"Piano", "Nylon Guitar", "Strings"}},
                      Catalogue{"CarriageReturns", "Piano\r\nNylon Guitar\r\nStrings\r\n",
                                {"Piano", "Nylon Guitar", "Strings"}},
                      Catalogue{"EmptyLinesTakeNoIndex", "Piano\n\n\nStrings", {"Piano", "Strings"}},
                      Catalogue{"LoneCarriageReturnIsAnEmptyName", "Piano\n\r\nStrings\n", {"Piano", "", "Strings"}},
                      Catalogue{"EmptyFile", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing file leaves the list empty, and readWavetable() can fill it later. Lookup needs the
// whole name: a prefix or a trailing space gives -1 and a message.
TEST_F(BoardFixture, WaveCatalogueMissingAndLookups) {
    working_directory = root.path();
    testing::internal::CaptureStdout();
    Synth s;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Initialising MIDI... FAILED.\n");
    EXPECT_TRUE(s.waveNames.empty());

    root.writeFile("wavetable.txt", "Bass\nLead\nBass\n");
    s.readWavetable();
    testing::internal::CaptureStdout();
    EXPECT_EQ(s.getWavetableIndex("Bass"), 0);  // the first of two equal names
    EXPECT_EQ(s.getWavetableIndex("Lead"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    testing::internal::CaptureStdout();
    EXPECT_EQ(s.getWavetableIndex("Lea"), -1);
    EXPECT_EQ(s.getWavetableIndex("Lead "), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Wavetable index not found for: Lea.\nWavetable index not found for: Lead .\n");
}

}  // namespace
