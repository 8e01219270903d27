// The controller's construction and update cycle: the preset list, neck
// changes into button messages, the scene switch on fret 24, and the split
// of the screen into the pad and the strings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ControllerFixture.h"
#include "board/Display.h"

namespace {

using Cycle = ControllerFixture;

neckstate frets(int f0, int f1, int f2, int f3, int f4, int f5) {
    return neckstate{{static_cast<unsigned char>(f0), static_cast<unsigned char>(f1), static_cast<unsigned char>(f2),
                      static_cast<unsigned char>(f3), static_cast<unsigned char>(f4), static_cast<unsigned char>(f5)}};
}

TEST_F(Cycle, WithoutPresetsTheProcessEnds) {
    SKIP_DEATH_TEST_UNDER_EMULATOR();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::filesystem::remove(workDir + "/presets/[default].mz");
    EXPECT_EXIT(construct(), ::testing::ExitedWithCode(1), "No presets found. Exiting.");
}

TEST_F(Cycle, ConstructionCentresTheBallAndThePadControlsAndLoadsTheDefaultPreset) {
    start();
    EXPECT_NE(startOutput.find("Preset file " + workDir + "/presets/[default].mz loaded."), std::string::npos)
        << startOutput;
    EXPECT_EQ(synth().presetName, "[default]");
    // The renderer's window 1 starts 550 wide.
    EXPECT_EQ(cs->ballX, 275);
    EXPECT_EQ(cs->ballY, 300);
    EXPECT_EQ(graphics->getBallX(), 275);
    EXPECT_EQ(graphics->getBallY(), 300);
    EXPECT_FALSE(graphics->isBallShown());
    EXPECT_FALSE(graphics->areStringsShown());
    EXPECT_FALSE(graphics->isRedPalette());
    EXPECT_EQ(graphics->getStringSpacing(), 12);
    ASSERT_NE(board::simulatedDisplay(), nullptr);
    EXPECT_TRUE(board::simulatedDisplay()->scaled());
    // No input: a cycle sends nothing.
    cycle();
    expect(expected(), "idle cycle");
}

// The controller sets up the display itself, whatever state the renderer
// left it in: frame A black and shown, the off-screen surface cleared, the
// picture enlarged.
TEST_F(Cycle, ConstructionHidesTheFloatingWindowsAndScalesTheDisplay) {
    const auto display = board::simulatedDisplay();
    graphics->setLCDUnScaled();
    display->lcdSelectFrame(board::LcdFrame::B);
    display->mapRegion(board::DisplayRegion::FrameA)[5 + 800 * 5] = 0xABCDEF;
    display->mapRegion(board::DisplayRegion::OffScreen)[5 + 1280 * 5] = 0xABCDEF;
    start();
    EXPECT_TRUE(display->scaled());
    EXPECT_EQ(display->shownFrame(), board::LcdFrame::A);
    EXPECT_EQ(display->pixel(board::DisplayRegion::FrameA, 5, 5), 0u);
    EXPECT_EQ(display->pixel(board::DisplayRegion::OffScreen, 5, 5), 0u);
}

// Recalling a scene from the neck lets go of every finger and latch: the
// fingers still down count as new touches in the same cycle.
TEST_F(Cycle, SceneSwitchFromTheNeckLetsGoOfEverything) {
    root.writeFile("usr/ap/presets/other.mz", kDefaultPreset);
    start();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(cs->saveScene(2, "other", 90, 1, 1, 0, 1, 0, 0));
    cs->setScenesEnabled(true);
    cs->setSustainEnabled(true);
    cs->showStrings(true);
    cycle(frets(0, 5, 0, 0, 0, 0), {Point{300, 400}});
    cycle({Point{300, 150}, Point{700, 248}});  // latch string 1; a finger on band 3
    ASSERT_TRUE(cs->sustained[1]);
    ASSERT_TRUE(graphics->isSustainShown(1));
    ASSERT_EQ(cs->dragOrigin[0].y, 400);
    cycle(frets(0, 5, 24, 0, 0, 0), {Point{300, 150}, Point{700, 248}});
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(synth().presetName, "other");
    for (int s = 0; s < 6; ++s) {
        EXPECT_FALSE(cs->sustained[s]) << s;
        EXPECT_FALSE(graphics->isSustainShown(static_cast<unsigned>(s))) << s;
    }
    // Pressed again: a new drag origin where the pad finger is now.
    EXPECT_EQ(cs->touchList.size(), 1u);
    EXPECT_EQ(cs->dragOrigin[0].x, 300);
    EXPECT_EQ(cs->dragOrigin[0].y, 150);
    EXPECT_EQ(cs->bandTouches[3].size(), 1u);
    EXPECT_TRUE(graphics->isStringPressed(3));
}

TEST_F(Cycle, PresetListHoldsTheMzFilesInByteOrder) {
    start();
    std::filesystem::remove(workDir + "/presets/[default].mz");
    for (const char* name : {"a.mz", "B.mz", "notes.txt", ".mz"}) root.writeFile("usr/ap/presets/" + std::string(name), "x");
    cs->updatePresetList();
    EXPECT_EQ(cs->presetList, (std::vector<std::string>{"B", "a"}));

    std::filesystem::remove_all(workDir + "/presets");
    cs->updatePresetList();
    EXPECT_TRUE(cs->presetList.empty());
}

// Tap mode lets the neck sound without a strike; whether a change became a
// press or a release shows in the first press after start, which also
// starts every other string silently (a release never does), and in the
// release to no fret, which silences the string instead of gliding.
TEST_F(Cycle, NeckChangesBecomePressesAndReleases) {
    start();
    cycle(frets(0, 0, 5, 0, 0, 0));  // tap mode off, nothing held: waits for a strike
    expect(expected(), "fret 5 without a strike");
    cs->SetTapmode(true);
    EXPECT_TRUE(graphics->isRedPalette());

    cycle(frets(0, 0, 3, 0, 0, 0));  // 5 -> 3: released with fret 3
    expect(expected().glide(2, 3, -1, false), "5 -> 3");

    cycle(frets(0, 0, 0, 0, 0, 0));  // 3 -> 0: released with no fret
    expect(expected().mute(2, 3), "3 -> 0");

    cycle(frets(0, 0, 7, 0, 0, 0));  // 0 -> 7: the first press
    expect(expected()
               .silentOpen(0)
               .silentOpen(1)
               .glide(2, 7, Expected::note(2, 3), true)
               .silentOpen(3)
               .silentOpen(4),
           "0 -> 7");

    cycle(frets(0, 0, 9, 0, 0, 0));  // a later press glides alone
    expect(expected().glide(2, 9, Expected::note(2, 7), false), "7 -> 9");
}

TEST_F(Cycle, FretsOfSeveralStringsAreHandledInStringOrder) {
    start();
    cs->SetTapmode(true);
    cycle(frets(0, 0, 0, 0, 0, 0));
    cycle(frets(2, 0, 0, 0, 0, 4));
    // String 0's press is the first press: the other strings start silently,
    // string 5 (MIDI output) has nothing to start; then string 5 sounds.
    expect(expected()
               .glide(0, 2, -1, true)
               .silentOpen(1)
               .silentOpen(2)
               .silentOpen(3)
               .silentOpen(4)
               .glide(5, 4, -1, true));
}

// With scenes enabled, fret 24 recalls the scene of its string instead of
// playing; scene 2 here is empty, scene 3 holds a preset and play modes.
TEST_F(Cycle, Fret24SwitchesScenes) {
    root.writeFile("usr/ap/presets/other.mz", kDefaultPreset);
    start();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(cs->saveScene(3, "other", 90, 1, 1, 0, 0, 0, 1));
    testing::internal::GetCapturedStdout();
    commands.clear();
    cs->setScenesEnabled(true);
    cs->SetTapmode(true);
    cycle(frets(0, 0, 20, 0, 0, 0));
    drain();

    testing::internal::CaptureStdout();
    cycle(frets(0, 0, 24, 0, 0, 0));  // empty scene: nothing at all
    testing::internal::GetCapturedStdout();
    expect(expected(), "20 -> 24 on string 2");
    EXPECT_EQ(graphics->getFlashLevel(), 0);

    cycle(frets(0, 0, 20, 0, 0, 0));  // 24 -> 20: a release with fret 20 (the same note)
    expect(expected().glide(2, 20, Expected::note(2, 20), false), "24 -> 20");

    testing::internal::CaptureStdout();
    cycle(frets(0, 0, 20, 24, 0, 0));
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("Preset file " + workDir + "/presets/other.mz loaded."), std::string::npos) << output;
    EXPECT_EQ(synth().presetName, "other");
    EXPECT_EQ(synth().masterVolume, 90);
    EXPECT_TRUE(cs->isShowBall());
    EXPECT_TRUE(graphics->isBallShown());
    EXPECT_TRUE(graphics->areStringsShown());
    EXPECT_TRUE(graphics->isRedPalette());
    EXPECT_EQ(graphics->getFlashLevel(), 200);
    // The recall silences every string before the preset's reset sequence;
    // no note of fret 24 is played.
    const Bytes recalled = linkBytes();
    const Bytes silence = Expected(1)
                              .allNotesOff({Expected::note(0, 0), Expected::note(1, 0), Expected::note(2, 20),
                                            Expected::note(3, 0), Expected::note(4, 0), -1})
                              .link.bytes;
    ASSERT_GE(recalled.size(), silence.size());
    EXPECT_EQ(streamDifference(Bytes(recalled.begin(), recalled.begin() + static_cast<long>(silence.size())), silence),
              "");
    const Bytes fret24 = Wire(true, 1).noteOn(3, Expected::note(3, 24), 127).bytes;
    EXPECT_EQ(std::search(recalled.begin(), recalled.end(), fret24.begin(), fret24.end()), recalled.end());
    EXPECT_TRUE(commands.empty()) << "a recall does not write the configuration file";
}

TEST_F(Cycle, Fret24PlaysWhenScenesAreDisabled) {
    start();
    cs->SetTapmode(true);
    cycle(frets(0, 0, 24, 0, 0, 0));
    expect(expected().silentOpen(0).silentOpen(1).glide(2, 24, -1, true).silentOpen(3).silentOpen(4));
}

struct SplitCase {
    const char* name;
    bool stringsShown;
    Point touch;
    // What the touch reports: a pad touch (touch_x, touch_y) or a string touch.
    int kind;
    int value;
    int range;
};

class WindowSplit : public ControllerFixture, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(WindowSplit, TouchGoesToItsWindow) {
    const SplitCase& c = GetParam();
    start();
    cs->showStrings(c.stringsShown);
    cycle({c.touch});
    EXPECT_EQ(graphics->getWindow1Width(), c.stringsShown ? 550 : 800);
    EXPECT_EQ(graphics->getWindow2Width(), c.stringsShown ? 250 : 0);
    const Bytes got = outBytes();
    const Bytes first = Expected(1).control(c.kind, c.value, c.range).out.bytes;
    ASSERT_GE(got.size(), first.size()) << hex(got);
    EXPECT_EQ(streamDifference(Bytes(got.begin(), got.begin() + static_cast<long>(first.size())), first), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowSplit,
    ::testing::Values(
        // Strings hidden: x = 700 is on the pad, touch_x = W1 - x.
        SplitCase{"HiddenPad", false, {700, 300}, 0, 100, 800},
        // Strings shown: x = 700 is x = 150 on the strings, band 2 (y 298..391):
        // string touch of string 2 = W2 - x.
        SplitCase{"ShownString", true, {700, 300}, 8, 100, 250},
        SplitCase{"ShownPadEdge", true, {549, 300}, 0, 1, 550},
        SplitCase{"ShownStringEdge", true, {550, 300}, 8, 250, 250}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
