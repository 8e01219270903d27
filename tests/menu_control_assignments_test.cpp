// The control assignments list and the MIDI control editor, driven as the
// player would: NEW, the editor's gesture arrows, kind radios, selectors and
// OK; the rows' texts, the engine's assignments, the bytes of LEARN on the
// MIDI output and of a pad touch after an assignment; DELETE, DELETE ALL and
// the rebuild after a preset load.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "EffectScreenFixture.h"
#include "gui/BUTTON.h"
#include "menu/framework/QuickScreen.h"
#include "menu/framework/VeskCheckbox.h"
#include "menu/framework/VeskProgressCombo.h"
#include "menu/framework/VeskRadio.h"
#include "menu/framework/VeskVerSlider.h"
#include "menu/screens/ControlAssignmentsScreen.h"
#include "menu/screens/MIDIControlScreen.h"
#include "menu/screens/SynthScreen.h"
#include "menu/framework/SynthSettingRefresh.h"
#include "sound/SoundFacade.h"

namespace {

class ControlAssignments : public EffectScreens {
protected:
    void SetUp() override {
        EffectScreens::SetUp();
        TopControlAssignmentsScreen(static_cast<long>(pQuickScreen->hWin));
        passes();
        list = static_cast<WM_HWIN>(ControlAssignmentsScreenWindow());
        editor = static_cast<WM_HWIN>(MIDIControlScreenWindow());
        // The test preset's own assignments (pitch of the first channels)
        // are listed: start from an empty list and engine.
        EXPECT_GT(ControlAssignmentsRowCount(), 0);
        ControlAssignmentsDelAllItem();
        passes();
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (int i = 0; i < ControlAssignmentsRowCount(); ++i) {
            char t[64];
            ControlAssignmentsRowText(i, t, sizeof t);
            out.push_back(t);
        }
        return out;
    }
    void button(int id) { release(control(id, list)); }
    // A button whose question is answered OK (queued before the box opens).
    void buttonAnsweredOk(int id) {
        const WM_HWIN b = control(id, list);
        tap(WM_GetWindowOrgX(b) + 20, WM_GetWindowOrgY(b) + 20);
        tap(200, 540);
        passes();
    }
    void editorButton(int id) { release(control(id, editor)); }
    // A large selector's right arrow, `times` times.
    void increase(int id, int times) {
        const WM_HWIN sel = control(id, editor);
        for (int i = 0; i < times; ++i) tapOn(sel, 450, 70);
    }
    // Rows are chosen by a tap.
    void selectRow(int index) {
        const WM_HWIN row = static_cast<WM_HWIN>(ControlAssignmentsRow(index));
        tapOn(row, 400, 25);
    }
    // OK with a warning expected: the box's OK queued behind it.
    void okExpectingWarning() {
        const WM_HWIN ok = control(MIDICTRL_OK, editor);
        tap(WM_GetWindowOrgX(ok) + 20, WM_GetWindowOrgY(ok) + 20);
        tap(399, 400);
        passes();
    }
    WM_HWIN list = 0, editor = 0;
};

TEST_F(ControlAssignments, NewTouchXToController7OnChannel1) {
    button(CONTROL_NEW);
    ASSERT_TRUE(WM_IsVisible(editor));
    EXPECT_EQ(MIDIControlGesture(), 0);
    editorButton(MIDICTRL_CC);
    EXPECT_TRUE(WM_IsVisible(control(MIDICTRL_CONTROLLER, editor)));
    increase(MIDICTRL_CONTROLLER, 7);
    EXPECT_EQ(VeskProgressCombo_GetPercent(control(MIDICTRL_CONTROLLER, editor)), 7);
    picture("menu-midi-control");
    editorButton(MIDICTRL_OK);
    EXPECT_TRUE(WM_IsVisible(list));
    EXPECT_EQ(texts(), (std::vector<std::string>{"\tCC   7\t1\ttouch_x\tno"}));
    const auto found = MidiCCFindEffect(0);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].cc, 7);
    EXPECT_EQ(found[0].kind, touch_x);
    picture("menu-control-assignments");

    // The same inverted: refused as a duplicate, with the box; the editor stays.
    button(CONTROL_NEW);
    editorButton(MIDICTRL_CC);
    increase(MIDICTRL_CONTROLLER, 7);
    release(control(MIDICTRL_INVERT, editor));
    okExpectingWarning();
    EXPECT_TRUE(WM_IsVisible(editor));
    EXPECT_EQ(texts().size(), 1u);
    EXPECT_EQ(MidiCCFindEffect(0).size(), 1u);
    editorButton(MIDICTRL_CLOSE);

    // Back in play mode, a pad touch sends controller 7 on the MIDI output.
    TirnelMenuEnd();
    drain();
    cycle({{100, 300}});
    cycle({{120, 300}});
    const Bytes out = outBytes();
    EXPECT_TRUE(contains(out, Bytes{0xB0, 7})) << ::testing::PrintToString(out);
    enter();
}

TEST_F(ControlAssignments, RowTextsParseBackAndStayWithinTheirLength) {
    __MIDICTRL_INFO info{};
    ControlAssignmentParse("\tCC   127\t6\tstop_sound\t ", &info);
    EXPECT_EQ(info.kind, 3);
    EXPECT_EQ(info.source, 2656u);
    EXPECT_EQ(info.stringIndex, 5);
    EXPECT_EQ(info.ccNumber, 127u);
    ControlAssignmentParse("\tpitch\t16\tball_y\tyes", &info);
    EXPECT_EQ(info.kind, 0);
    EXPECT_EQ(info.channel, 15);
    EXPECT_EQ(info.source, 2654u);
    EXPECT_EQ(info.invert, 1);
    for (const char* bad : {"", "\tCC   ", "\tCC   12", "\tvelocity", "no tabs at all"}) {
        ControlAssignmentParse(bad, &info);
        EXPECT_EQ(info.source, 0u) << bad;
    }
    // Numbers far out of range: the row is cut to its 31 characters.
    ASSERT_EQ(ControlAssignmentsAddItem(2, 2147483647, 2000000000, 2656, 0, 0, 0), 0);
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_LE(texts()[0].size(), 31u);
    EXPECT_EQ(IsControlExist(0, "no tab"), -1);
}

// Every gesture kind the engine holds, as a pitch, a velocity and a
// controller assignment: its row parses back to the same assignment,
// DELETE removes exactly it (not the stop-sound entry beside it), and LEARN
// of a controller row sends that controller.
TEST_F(ControlAssignments, EveryKindOfAssignmentReadsBackAndDeletesItself) {
    SynthAssignStopSound(2, 64, 100);
    const std::string stopRow = "\tCC   64\t3\tstop_sound\t ";
    for (int kind = 0; kind < kControlKinds; ++kind)
        for (int type = 0; type < 3; ++type) {
            const int invert = kind % 2;
            if (type == 0) SynthAssignMidiPitch(kind, 3, invert, 0, 127);
            if (type == 1) SynthAssignMidiVelocity(kind, 4, invert, 0, 127);
            if (type == 2) SynthAssignCC(kind, 3, 74, invert, 0, 127);
            UpdateSynthSettingEx(REFRESH_CONTROL_ASSIGNMENTS, 1);
            ASSERT_EQ(texts().size(), 2u) << kind << " " << type << " " << ::testing::PrintToString(texts());
            EXPECT_EQ(texts()[1], stopRow);
            const std::string row = texts()[0];
            EXPECT_LE(row.size(), 31u) << row;
            __MIDICTRL_INFO info{};
            ControlAssignmentParse(row.c_str(), &info);
            EXPECT_EQ(info.kind, type) << row;
            EXPECT_EQ(SynthTranslateCtrl(static_cast<int>(info.source)), kind) << row;
            EXPECT_EQ(type == 1 ? info.stringIndex : info.channel, type == 1 ? 4 : 3) << row;
            EXPECT_EQ(info.invert, invert) << row;
            EXPECT_EQ(info.ccNumber, type == 2 ? 74u : 0u) << row;
            // The row made from the parsed record is the same row.
            ControlAssignmentsDelAllItem();
            ASSERT_EQ(ControlAssignmentsAddItem(info.kind, static_cast<int>(info.ccNumber),
                                                type == 1 ? info.stringIndex : info.channel,
                                                static_cast<int>(info.source), info.invert, 0, 127),
                      0);
            EXPECT_EQ(texts(), std::vector<std::string>{row});
            SynthAssignStopSound(2, 64, 100);
            UpdateSynthSettingEx(REFRESH_CONTROL_ASSIGNMENTS, 1);
            ASSERT_EQ(texts(), (std::vector<std::string>{row, stopRow}));
            if (type == 2) {
                selectRow(0);
                drain();
                buttonAnsweredOk(CONTROL_LEARN);
                const Bytes viaScreen = outBytes();
                drain();
                SynthSendLearnCC(3, 74);
                EXPECT_EQ(viaScreen, outBytes()) << row;
            }
            selectRow(0);
            buttonAnsweredOk(CONTROL_DELETE);
            EXPECT_TRUE(MidiPitchFindEffect(3).empty()) << row;
            EXPECT_TRUE(MidiVelocityFindEffect(4).empty()) << row;
            EXPECT_TRUE(MidiCCFindEffect(3).empty()) << row;
            EXPECT_EQ(MidiStopSoundFind(2).size(), 1u) << row;
            UpdateSynthSettingEx(REFRESH_CONTROL_ASSIGNMENTS, 1);
            EXPECT_EQ(texts(), std::vector<std::string>{stopRow}) << row;
        }
}

TEST_F(ControlAssignments, TheListHoldsAtMost128Rows) {
    CommitCallback = nullptr;
    for (int cc = 0; cc < 128; ++cc) ASSERT_EQ(ControlAssignmentsAddItem(2, cc, 0, 2649, 0, 0, 0), 0) << cc;
    EXPECT_EQ(ControlAssignmentsAddItem(2, 5, 1, 2649, 0, 0, 0), 1);
    EXPECT_EQ(ControlAssignmentsRowCount(), 128);
    EXPECT_EQ(WM_GetId(static_cast<WM_HWIN>(ControlAssignmentsRow(127))), CONTROL_FIRST_ROW + 127);
    // Through the editor: the warning, and nothing added.
    button(CONTROL_NEW);
    editorButton(MIDICTRL_VELOCITY);
    okExpectingWarning();
    EXPECT_EQ(ControlAssignmentsRowCount(), 128);
    EXPECT_TRUE(MidiVelocityFindEffect(0).empty());
    // An OK reached without NEW commits nothing.
    TopControlAssignmentsScreen(static_cast<long>(editor));
    TopMIDIControlScreen(static_cast<long>(list));
    okExpectingWarning();
    EXPECT_TRUE(WM_IsVisible(editor));
    EXPECT_EQ(CommitInfomation(0, 0, 0, 2649, 0, 0, 0), 3);
}

TEST_F(ControlAssignments, DeletingRenumbersAndUndoesTheAssignments) {
    ASSERT_EQ(ControlAssignmentsAddItem(0, 0, 2, 2650, 1, 0, 0), 0);    // touch y -> pitch, channel 3
    ASSERT_EQ(ControlAssignmentsAddItem(1, 0, 4, 2653, 0, 0, 0), 0);    // ball x -> velocity, string 5
    ASSERT_EQ(ControlAssignmentsAddItem(2, 64, 0, 2655, 0, 10, 90), 0);  // variation -> CC 64
    ASSERT_EQ(MidiPitchFindEffect(2).size(), 1u);
    const long second = ControlAssignmentsRow(1), third = ControlAssignmentsRow(2);
    const int secondY = WM_GetWindowOrgY(static_cast<WM_HWIN>(second));
    selectRow(0);
    buttonAnsweredOk(CONTROL_DELETE);
    EXPECT_TRUE(MidiPitchFindEffect(2).empty());
    ASSERT_EQ(ControlAssignmentsRowCount(), 2);
    EXPECT_EQ(ControlAssignmentsRow(0), second);
    EXPECT_EQ(WM_GetId(static_cast<WM_HWIN>(second)), CONTROL_FIRST_ROW);
    EXPECT_EQ(WM_GetId(static_cast<WM_HWIN>(third)), CONTROL_FIRST_ROW + 1);
    EXPECT_EQ(WM_GetWindowOrgY(static_cast<WM_HWIN>(second)), secondY - bmVOICE_SELECTED.YSize);
    // DELETE ALL undoes the rest.
    buttonAnsweredOk(CONTROL_DELETE_ALL);
    EXPECT_EQ(ControlAssignmentsRowCount(), 0);
    EXPECT_TRUE(MidiVelocityFindEffect(4).empty());
    EXPECT_TRUE(MidiCCFindEffect(0).empty());
    EXPECT_EQ(WM_GetWindowSizeY(static_cast<WM_HWIN>(ControlAssignmentsPanel())),
              WM_GetWindowSizeY(WM_GetParent(static_cast<WM_HWIN>(ControlAssignmentsPanel()))));
}

TEST_F(ControlAssignments, LearnSendsForControllersAndStopSoundOnly) {
    ASSERT_EQ(ControlAssignmentsAddItem(2, 74, 3, 2649, 0, 0, 0), 0);
    ASSERT_EQ(ControlAssignmentsAddItem(3, 20, 2, 2656, 100, 0, 0), 0);  // stop sound, string 3, value 100
    ASSERT_EQ(ControlAssignmentsAddItem(0, 0, 1, 2651, 0, 0, 0), 0);
    struct Case {
        int row;
        std::function<void()> direct;
    } const cases[] = {{0, [] { SynthSendLearnCC(3, 74); }}, {1, [] { SynthSendLearnStopSound(2, 20); }}, {2, [] {}}};
    for (const Case& c : cases) {
        selectRow(c.row);
        drain();
        buttonAnsweredOk(CONTROL_LEARN);  // OK to "Prepare receiver..."
        const Bytes viaScreen = outBytes();
        drain();
        c.direct();
        EXPECT_EQ(viaScreen, outBytes()) << c.row;
        EXPECT_EQ(WM_GetFocussedWindow(), static_cast<WM_HWIN>(ControlAssignmentsRow(c.row)));
    }
}

// A drag that starts on a row scrolls the list, which stops with its top
// under the header and its bottom at the list's lower edge.
TEST_F(ControlAssignments, TheListScrollsWithinItsLimits) {
    for (int cc = 0; cc < 12; ++cc) ASSERT_EQ(ControlAssignmentsAddItem(2, cc, 0, 2649, 0, 0, 0), 0);
    const WM_HWIN panel = static_cast<WM_HWIN>(ControlAssignmentsPanel());
    const int top = WM_GetWindowOrgY(panel), height = WM_GetWindowSizeY(panel);
    ASSERT_EQ(height, 12 * bmVOICE_SELECTED.YSize);
    const auto drag = [&](int from, int to) {
        press(400, from);
        passes();
        press(400, to);
        passes();
        lift();
        passes();
    };
    drag(top + 25, top - 75);  // from the first row, up 100
    EXPECT_EQ(WM_GetWindowOrgY(panel), top - 100);
    drag(300, 0);  // far up: the bottom stops at the list's lower edge
    EXPECT_EQ(WM_GetWindowOrgY(panel) + height, 500);
    drag(195, 235);  // let go with the bottom less than a header above the panel's edge: back to the end
    EXPECT_EQ(WM_GetWindowOrgY(panel) + height, 500);
    drag(195, 255);  // further down it stays
    EXPECT_EQ(WM_GetWindowOrgY(panel) + height, 560);
    drag(150, 550);  // far down: the top stops under the header
    EXPECT_EQ(WM_GetWindowOrgY(panel), top);
}

TEST_F(ControlAssignments, APresetLoadRebuildsTheList) {
    SynthAssignMidiPitch(drag_y, 5, 1, 0, 0);
    SynthAssignMidiVelocity(ball_x, 2, 0, 0, 127);
    SynthAssignCC(variation, 0, 11, 0, 0, 127);
    SynthAssignStopSound(4, 64, 127);
    UpdateSynthSettingEx(REFRESH_CONTROL_ASSIGNMENTS, 1);
    EXPECT_EQ(texts(), (std::vector<std::string>{"\tpitch\t6\tdrag_y\tyes", "\tvelocity\t3\tball_x\tno",
                                                 "\tCC   11\t1\tvariation\tno", "\tCC   64\t5\tstop_sound\t "}));
    std::string name = "lead";
    ASSERT_TRUE(SynthLoadPreset(name));
    UpdateSynthSetting();
    // The loaded preset's own assignments (the pitch of channels 1 to 12 on
    // the pad's gestures and the strings' touches, controllers 12 to 17 on
    // the strings' drags), and none of those made before.
    ASSERT_EQ(texts().size(), 18u);
    EXPECT_EQ(texts().front(), "\tpitch\t1\ttouch_x\tno");
    EXPECT_EQ(texts()[6], "\tpitch\t7\ttouch_s1\tno");
    EXPECT_EQ(texts()[11], "\tpitch\t12\ttouch_s6\tno");
    EXPECT_EQ(texts()[12], "\tCC   12\t13\tdrag_s1\tno");
    EXPECT_EQ(texts()[17], "\tCC   17\t13\tdrag_s6\tno");
    for (const std::string& t : texts()) EXPECT_EQ(t.find("drag_y\tyes"), std::string::npos) << t;
}

// Drag x committed as a velocity and as a pitch assignment: the centre
// slider's value becomes its drag centre, as for a controller.
TEST_F(ControlAssignments, PitchAndVelocityFromTheEditorKeepTheirDragCentre) {
    struct Case {
        int radio, centre;
        bool velocity;
    } const cases[] = {{MIDICTRL_VELOCITY, 66, true}, {MIDICTRL_PITCH, 44, false}};
    for (const Case& c : cases) {
        button(CONTROL_NEW);
        editorButton(MIDICTRL_RIGHT);  // touch_y
        editorButton(MIDICTRL_RIGHT);  // drag_x
        ASSERT_EQ(MIDIControlGesture(), 2);
        editorButton(MIDICTRL_VELOCITY);  // the centre slider shows
        VeskVerSlider_SetPercent(control(MIDICTRL_CENTRE, editor), c.centre);
        editorButton(c.radio);
        editorButton(MIDICTRL_OK);
        ASSERT_TRUE(WM_IsVisible(list)) << c.centre;
        found_assignments found;
        if (c.velocity)
            synth().findAssignMidiVelocity(0, found);
        else
            synth().findAssignMidiPitch(0, found);
        ASSERT_EQ(found.records.size(), 1u) << c.centre;
        EXPECT_EQ(found.kinds[0], drag_x);
        EXPECT_EQ(found.records[0]->drag_center, c.centre);
    }
}

TEST_F(ControlAssignments, TheEditorsGesturesAndTheirLayouts) {
    button(CONTROL_NEW);
    // The gesture selector: the name's area right after the left arrow, the
    // right arrow 5 pixels after it.
    const int centreX = 5 + bmMC_CTLA_UN.XSize;
    EXPECT_EQ(WM_GetWindowOrgX(control(MIDICTRL_RIGHT, editor)), centreX + bmMC_CTRL_CENTRE.XSize + 5);
    std::vector<std::uint32_t> centreBitmap;
    for (int x = 0; x < bmMC_CTRL_CENTRE.XSize; ++x) centreBitmap.push_back(bitmapPixel(bmMC_CTRL_CENTRE, x, 4));
    EXPECT_EQ(kitPixels(centreX, 100, centreX + bmMC_CTRL_CENTRE.XSize - 1, 100), centreBitmap);

    const WM_HWIN channel = control(MIDICTRL_CHANNEL, editor);
    editorButton(MIDICTRL_LEFT);  // from touch_x: stop_sound
    EXPECT_EQ(MIDIControlGesture(), 7);
    EXPECT_EQ(MIDIControlKind(), 3);
    EXPECT_FALSE(WM_IsVisible(control(MIDICTRL_PITCH, editor)));
    EXPECT_FALSE(WM_IsVisible(control(MIDICTRL_INVERT, editor)));
    EXPECT_EQ(WM_GetWindowOrgY(channel), 373);
    EXPECT_STREQ(VeskGetRecord<VESKPROGRESSCOMBO>(channel).label, "VALUE");
    // A stop-sound value goes from 0 to 127, shown as it is.
    EXPECT_EQ(VeskGetRecord<VESKPROGRESSCOMBO>(channel).maxValue, 127);
    EXPECT_EQ(VeskGetRecord<VESKPROGRESSCOMBO>(channel).displayOffset, 0);
    picture("menu-midi-control-stop-sound");
    editorButton(MIDICTRL_RIGHT);  // back to touch_x
    EXPECT_EQ(MIDIControlGesture(), 0);
    EXPECT_EQ(MIDIControlKind(), 0);
    EXPECT_STREQ(VeskGetRecord<VESKPROGRESSCOMBO>(channel).label, "CHANNEL");
    // Channels 1 to 16 again.
    EXPECT_EQ(VeskGetRecord<VESKPROGRESSCOMBO>(channel).maxValue, 15);
    EXPECT_EQ(VeskGetRecord<VESKPROGRESSCOMBO>(channel).displayOffset, 1);
    EXPECT_EQ(WM_GetWindowOrgY(channel), 266);

    // Variation: the range, minimum never above maximum.
    for (int i = 0; i < 2; ++i) editorButton(MIDICTRL_LEFT);  // stop_sound, variation
    ASSERT_EQ(MIDIControlGesture(), 6);
    const WM_HWIN min = control(MIDICTRL_MIN, editor), max = control(MIDICTRL_MAX, editor);
    EXPECT_TRUE(WM_IsVisible(min));
    EXPECT_TRUE(WM_IsVisible(max));
    VeskVerSlider_SetPercentEx(max, 40, 1);
    VeskVerSlider_SetPercent(min, 90);
    passes();
    EXPECT_EQ(VeskVerSlider_GetPercent(max), 90);
    VeskVerSlider_SetPercent(max, 20);
    passes();
    EXPECT_EQ(VeskVerSlider_GetPercent(min), 20);
    picture("menu-midi-control-variation");

    // Drag x with CC: the centre slider, handed to the engine after OK.
    for (int i = 0; i < 4; ++i) editorButton(MIDICTRL_LEFT);  // ball_y, ball_x, drag_y, drag_x
    ASSERT_EQ(MIDIControlGesture(), 2);
    const WM_HWIN centre = control(MIDICTRL_CENTRE, editor);
    EXPECT_FALSE(WM_IsVisible(centre));
    editorButton(MIDICTRL_CC);
    EXPECT_TRUE(WM_IsVisible(centre));
    increase(MIDICTRL_CONTROLLER, 3);
    VeskVerSlider_SetPercent(centre, 77);
    editorButton(MIDICTRL_OK);
    EXPECT_EQ(texts(), (std::vector<std::string>{"\tCC   3\t1\tdrag_x\tno"}));
    found_assignments found;
    synth().findAssignAllCC(1, 0, found);
    ASSERT_EQ(found.records.size(), 1u);
    EXPECT_EQ(found.records[0]->drag_center, 77);

    // BACK leads to the synth screen.
    button(CONTROL_BACK);
    EXPECT_FALSE(WM_IsVisible(list));
    EXPECT_TRUE(WM_IsVisible(static_cast<WM_HWIN>(SynthScreenWindow())));
    TopControlAssignmentsScreen(SynthScreenWindow());
    passes();

    // Close commits nothing; VELOCITY shows the string selector instead of
    // the channel's.
    button(CONTROL_NEW);
    editorButton(MIDICTRL_VELOCITY);
    EXPECT_TRUE(WM_IsVisible(control(MIDICTRL_STRING, editor)));
    EXPECT_FALSE(WM_IsVisible(control(MIDICTRL_CHANNEL, editor)));
    EXPECT_FALSE(WM_IsVisible(control(MIDICTRL_CONTROLLER, editor)));
    EXPECT_EQ(MIDIControlKind(), 1);
    editorButton(MIDICTRL_CLOSE);
    EXPECT_TRUE(WM_IsVisible(list));
    EXPECT_EQ(texts().size(), 1u);
}

}  // namespace
