// The set-control menu's choice turned into an assignment of the parameter
// whose widget opened it: the assignment the engine then holds (as its
// assignment word: kind, inversion, minimum, maximum from the low byte up),
// the old assignment always gone first, and the mark on the widget.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ControllerFixture.h"
#include "display/LCDDriver.h"
#include "gui/GUI.h"
#include "gui/WM.h"
#include "main/Globals.h"
#include "menu/framework/ControlMenuAssign.h"
#include "menu/framework/VeskProgressCombo.h"
#include "menu/framework/VeskProgressbar.h"
#include "menu/framework/VeskSetcontrolmenu.h"
#include "menu/framework/VeskWidget.h"
#include "sound/SoundFacade.h"

namespace {

using Words = std::vector<std::uint32_t>;

constexpr int kDelayFaderId = 2450, kDelayCode = 24;      // a delay fader and the target it drives
constexpr int kEqSelectorId = 2600, kEqCode = 40;         // an equaliser selector
constexpr int kVibratoRateId = 2808, kVibratoRateCode = 67;  // a voice editor selector
constexpr int kMin = 30, kMax = 90;
constexpr std::uint32_t kOld = 0x64050012;  // variation 5..100: what was assigned before

std::uint32_t word(int kind, int inverse, int min, int max) {
    return static_cast<std::uint32_t>(kind) | static_cast<std::uint32_t>(inverse) << 8 |
           static_cast<std::uint32_t>(min) << 16 | static_cast<std::uint32_t>(max) << 24;
}

struct Choice {
    int choice;
    int inverse;  // as the menu's inverse box was left
    Words expected;
};

// Each choice of the menu and what the engine holds afterwards for the
// parameter; the old assignment never survives.
const Choice kChoices[] = {
    {2000, 0, {}},                              // below the menu's rows
    {2648, 0, {}},                              // "none"
    {2648, 1, {}},                              // "none", inverse box ticked
    {2649, 0, {word(0, 0, 0, 0)}},              // touch x
    {2650, 1, {word(1, 1, 0, 0)}},              // touch y, inverted
    {2651, 0, {word(4, 0, 0, 0)}},              // drag x
    {2652, 0, {word(5, 0, 0, 0)}},              // drag y
    {2653, 1, {word(2, 1, 0, 0)}},              // ball x, inverted
    {2654, 0, {word(3, 0, 0, 0)}},              // ball y
    {2655, 0, {0x5a1e0012}},                    // variation 30..90
    {2655, 1, {word(18, 1, kMin, kMax)}},       // variation 30..90, inverted
    {2656, 0, {}},                              // past the rows
    {2700, 0, {}},                              // nothing the menu offers
};

// Where the choice lands: which function, which widget, which block or voice.
struct Target {
    const char* name;
    int id, code;
    bool fader;  // a fader (else a small value selector)
    void (*assign)(int choice);
    Words (*find)(int code);
    void (*assignOld)(int code);
};

constexpr int kBlock = 1, kString = 2, kVoice = 0;

const Target kTargets[] = {
    {"fader", kDelayFaderId, kDelayCode, true, [](int c) { AssignEffectControlMenuProc(c, kBlock); },
     [](int code) { return SynthFindEffect(code, kBlock); },
     [](int code) { SynthAssignEffect(18, code, kBlock, 0, 5, 100); }},
    {"effect selector", kEqSelectorId, kEqCode, false, [](int c) { AssignEffectControlMenuProc_SPC(c, 0); },
     [](int code) { return SynthFindEffect(code, 0); }, [](int code) { SynthAssignEffect(18, code, 0, 0, 5, 100); }},
    {"voice selector", kVibratoRateId, kVibratoRateCode, false,
     [](int c) { AssignVoiceControlMenuProc(c, kString, kVoice); },
     [](int code) { return VoiceFindEffect(code, kString, kVoice); },
     [](int code) { VoiceAssignEffect(18, code, kString, kVoice, 0, 5, 100); }},
};

class ControlMenuAssign : public ControllerFixture {
protected:
    void SetUp() override {
        ControllerFixture::SetUp();
        startPublished();
        GUI_Init();
        VeskInitWidget();
        screen = WM_CreateWindow(0, 0, 800, 600, WM_CF_SHOW, WM_DefaultProc, 0);
        VeskSetcontrolmenu_Create();
    }
    void TearDown() override {
        VeskSetcontrolmenu_Delete();
        WM_DeleteWindow(screen);
        LCD_L0_Exit();
        ControllerFixture::TearDown();
    }
    long widget(const Target& t) {
        if (t.fader) return VeskProgressbar_Create(100, 100, 100, 370, screen, t.id, "TIME", 1);
        return VeskSmallProgressCombo_Create(100, 100, 328, 66, screen, 0, t.id, "RATE");
    }
    static int mark(const Target& t, long h) {
        const WM_HWIN w = static_cast<WM_HWIN>(h);
        return t.fader ? VeskGetRecord<VESKPROGRESSBAR>(w).labelColour : VeskGetRecord<VESKPROGRESSCOMBO>(w).checked;
    }
    static void setMark(const Target& t, long h, int on) {
        if (t.fader)
            VeskProgressbar_SetCheck(h, on);
        else
            VeskSmallProgressCombo_SetCheck(h, on);
    }
    // The menu open over the widget with the range 30..90, a row chosen and
    // the inverse box as the case leaves it.
    void openMenu(long source, int inverse) {
        VeskSetcontrolmenu_PopupEx(screen, source, 200, 100, kMin, kMax, nullptr, nullptr);
        VeskMenu_SetStatus(0, 0, 0, inverse);
    }
    WM_HWIN screen = 0;
};

TEST_F(ControlMenuAssign, EachChoiceReplacesTheParametersAssignmentAndMarksItsWidget) {
    for (const Target& t : kTargets) {
        const long source = widget(t);
        for (const Choice& c : kChoices) {
            t.assignOld(t.code);
            ASSERT_EQ(t.find(t.code), Words{kOld}) << t.name;
            // The mark starts opposite to what the choice must leave.
            const int expectedMark = c.expected.empty() ? 0 : 1;
            setMark(t, source, 1 - expectedMark);
            openMenu(source, c.inverse);
            t.assign(c.choice);
            EXPECT_EQ(t.find(t.code), c.expected) << t.name << ", choice " << c.choice << " inverse " << c.inverse;
            EXPECT_EQ(mark(t, source), expectedMark) << t.name << ", choice " << c.choice;
            VeskMenu_Close(VeskSetcontrolmenu_GetWindow());
            // Leave nothing assigned for the next case's old assignment.
            SynthRemoveEffect(kDelayCode, kBlock);
            SynthRemoveEffect(kEqCode, 0);
            VoiceRemoveEffect(kVibratoRateCode, kString, kVoice);
        }
        WM_DeleteWindow(static_cast<WM_HWIN>(source));
    }
}

TEST_F(ControlMenuAssign, OnlyTheChosenBlockOrVoiceChanges) {
    // Neighbours of the parameter: the other block, another voice of the
    // string, another parameter of the same voice.
    SynthAssignEffect(18, kDelayCode, 0, 0, 5, 100);
    VoiceAssignEffect(18, kVibratoRateCode, kString, kVoice + 1, 0, 5, 100);
    VoiceAssignEffect(18, kVibratoRateCode + 1, kString, kVoice, 0, 5, 100);
    for (const Target& t : kTargets) {
        const long source = widget(t);
        for (int choice : {2655, 2648}) {
            openMenu(source, 0);
            t.assign(choice);
            VeskMenu_Close(VeskSetcontrolmenu_GetWindow());
        }
        WM_DeleteWindow(static_cast<WM_HWIN>(source));
    }
    EXPECT_EQ(SynthFindEffect(kDelayCode, 0), Words{kOld});
    EXPECT_EQ(VoiceFindEffect(kVibratoRateCode, kString, kVoice + 1), Words{kOld});
    EXPECT_EQ(VoiceFindEffect(kVibratoRateCode + 1, kString, kVoice), Words{kOld});
}

// The fader's mark is its label turned red; the selector's mark is drawn by
// the selector itself.
TEST_F(ControlMenuAssign, TheFadersLabelTurnsRedWhenAssigned) {
    const Target& fader = kTargets[0];
    const long source = widget(fader);
    auto redPixels = [] {
        int n = 0;
        for (int y = 100 + 315; y <= 100 + 366; ++y)
            for (int x = 100; x < 200; ++x) {
                n += LCD_L0_GetPixelIndex(x, y) == GUI_Color2Index(GUI_RED);
            }
        return n;
    };
    for (int choice : {2655, 2648, 2651, 2700}) {
        openMenu(source, 0);
        fader.assign(choice);
        VeskMenu_Close(VeskSetcontrolmenu_GetWindow());
        GUI_Exec();
        const bool assigned = choice != 2648 && choice != 2700;
        if (assigned)
            EXPECT_GT(redPixels(), 20) << "choice " << choice;
        else
            EXPECT_EQ(redPixels(), 0) << "choice " << choice;
    }
    WM_DeleteWindow(static_cast<WM_HWIN>(source));
}

}  // namespace
