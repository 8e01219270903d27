// What reaches the menus, and where the menus' fixed pieces stand: the panel
// mirrored for the kit while the display is turned (exactly), the neck
// mirrored for a left-handed player, the desktop child that ends menu mode,
// the quick-set switches and the main menu's arrows by the panel's pixels,
// the common row of an effect screen, the set-control menu's row looks and
// a modal box that only its own touches reach.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EffectScreenFixture.h"
#include "gui/BUTTON.h"
#include "main/Tirnel.h"
#include "menu/framework/CommComponent.h"
#include "menu/framework/DialogBox.h"
#include "menu/framework/MainMenu.h"
#include "menu/framework/QuickScreen.h"
#include "menu/framework/VeskCheckbox.h"
#include "menu/framework/VeskRadio.h"
#include "menu/framework/VeskSetcontrolmenu.h"
#include "menu/screens/DistortionScreen.h"
#include "resources/MenuBitmaps.h"
#include "sound/ControlIds.h"
#include "sound/SoundFacade.h"

namespace {

using MenuInput = EffectScreens;

// The touches a window on top of everything received.
std::vector<GUI_PID_STATE> touches;
void recordTouches(WM_MESSAGE* msg) {
    if (msg->MsgId == WM_TOUCH && msg->Data.p != nullptr)
        touches.push_back(*static_cast<const GUI_PID_STATE*>(msg->Data.p));
}

TEST_F(MenuInput, PanelTouchesReachTheKitMirroredExactlyWhileTurned) {
    struct Case {
        int handMode;
        unsigned panelX, panelY;
        int kitX, kitY;
    } const cases[] = {{1, 100, 50, 700, 550}, {1, 799, 599, 1, 1}, {0, 100, 50, 100, 50}};
    for (const Case& c : cases) {
        VeskSetHandMode(c.handMode);
        const WM_HWIN top = WM_CreateWindow(0, 0, 800, 600, WM_CF_SHOW, recordTouches, 0);
        touches.clear();
        panel->addToEventQueue(touchReport({{c.panelX, c.panelY}}));
        passes();
        ASSERT_FALSE(touches.empty()) << c.panelX;
        EXPECT_EQ(touches.front().x, c.kitX) << c.panelX << "," << c.panelY << " hand " << c.handMode;
        EXPECT_EQ(touches.front().y, c.kitY) << c.panelX << "," << c.panelY << " hand " << c.handMode;
        EXPECT_EQ(touches.front().Pressed, 1);
        panel->addToEventQueue(touchReport({}));
        passes();
        WM_DeleteWindow(top);
    }
}

TEST_F(MenuInput, TheNeckPlaysMirroredForALeftHandedPlayer) {
    struct Case {
        int handMode;
        Bytes noteOn;  // fret 5 held on the neck's second string row
    } const cases[] = {{1, {0x91, 47 + 5, 127}}, {0, {0x94, 33 + 5, 127}}};
    for (const Case& c : cases) {
        VeskSetHandMode(c.handMode);
        drain();
        neckReader->addToEventQueue(neckstate{{0, 5, 0, 0, 0, 0}});
        TirnelMenuPass();
        const Bytes played = linkBytes();
        EXPECT_TRUE(contains(played, c.noteOn)) << "hand " << c.handMode << ": " << ::testing::PrintToString(played);
        neckReader->addToEventQueue(neckstate{{0, 0, 0, 0, 0, 0}});
        TirnelMenuPass();
    }
    VeskSetHandMode(1);
}

TEST_F(MenuInput, OnlyTheDesktopsChildWithIdTwoEndsMenuMode) {
    pQuickScreen->Hide();  // the desktop bare
    for (int id : {3, 2}) {
        const WM_HWIN b = BUTTON_CreateEx(0, 0, 40, 40, WM_GetDesktopWindow(), WM_CF_SHOW, 0, id);
        tap(20, 20);
        passes();
        EXPECT_EQ(unThreadRun, id != 2) << id;
        WM_DeleteWindow(b);
    }
}

// The quick-set switches by the panel's pixels: each shows its own bitmap
// at its own place, and a tap changes its own look and nothing else's.
TEST_F(MenuInput, EachQuickSetSwitchStandsInItsOwnPlace) {
    struct Switch {
        const char* name;
        const GUI_BITMAP *off, *on;
        int y;
    } const switches[] = {{"TAP", &bmQS_TAP_UN, &bmQS_TAP_SE, 0},
                          {"BALL", &bmQS_BALL_UN, &bmQS_BALL_SE, bmQS_TAP_UN.YSize + 1},
                          {"STRING", &bmQS_STRING_UN, &bmQS_STRING_SE, bmQS_TAP_UN.YSize + bmQS_BALL_UN.YSize + 1}};
    const auto shows = [&](const Switch& s, const GUI_BITMAP* b) {
        for (int y = 0; y < b->YSize; y += 7)
            for (int x = 0; x < b->XSize; x += 5)
                if (kit(523 + x, s.y + y) != bitmapPixel(*b, x, y)) return false;
        return true;
    };
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.name);
        std::vector<bool> before;
        for (const Switch& o : switches) before.push_back(shows(o, o.on));
        tap(523 + 100, s.y + 50);
        passes();
        for (std::size_t i = 0; i < std::size(switches); ++i) {
            const Switch& o = switches[i];
            const bool nowOn = shows(o, o.on);
            EXPECT_TRUE(nowOn || shows(o, o.off)) << o.name << " does not show its own bitmap";
            EXPECT_EQ(nowOn != before[i], &o == &s) << o.name;
        }
    }
}

TEST_F(MenuInput, TheMainMenusArrowsStand230PixelsBelowTheStrip) {
    tap(523 + 100, bmQS_TAP_UN.YSize * 3 + 40);  // ADVANCED
    passes();
    const int y = WM_GetWindowOrgY(static_cast<WM_HWIN>(MainMenuSlide())) + 230;
    for (int dy = 0; dy < bmRARROW.YSize; dy += 3)
        for (int dx = 0; dx < bmRARROW.XSize; dx += 3)
            if (bitmapPixel(bmRARROW, dx, dy) != 0) {
                ASSERT_EQ(kit(765 + dx, y + dy), bitmapPixel(bmRARROW, dx, dy)) << dx << "," << dy;
            }
    tap(780, 250);
    passes();
    for (int dy = 0; dy < bmLARROW.YSize; dy += 3)
        for (int dx = 0; dx < bmLARROW.XSize; dx += 3)
            if (bitmapPixel(bmLARROW, dx, dy) != 0) {
                ASSERT_EQ(kit(4 + dx, y + dy), bitmapPixel(bmLARROW, dx, dy)) << dx << "," << dy;
            }
}

// A screen's binding names a button the main menu has, or is refused (and
// the start-up says so); CLOSE always returns to the quick-set screen.
TEST_F(MenuInput, OnlyTheStripsButtonsAndSystemTakeAScreen) {
    static int opened = 0;
    const TopScreenFunction record = [](long) { ++opened; };
    const struct {
        int id;
        bool bindable;
    } cases[] = {
        {2097, false}, {2098, true}, {2099, true}, {2100, true}, {2101, true}, {2102, true}, {2103, true},
        {2104, true},  {2105, true}, {2106, true}, {2107, false}, {2108, true}, {2109, true}, {2110, false},
        {2111, false}, {0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MainMenuBind(static_cast<MainMenuButton>(c.id), record), c.bindable) << c.id;
    // SYSTEM, bound last to the recorder, opens it.
    tap(523 + 100, bmQS_TAP_UN.YSize * 3 + 40);  // ADVANCED
    passes();
    tap(1 + bmMMSYSTEM_NORMAL.XSize / 2, bmSYNTHMIDI_NORMAL.YSize + 8 + bmMMSYSTEM_NORMAL.YSize / 2);
    passes();
    EXPECT_EQ(opened, 1);
    // The menus' own table binds only buttons the menu has: built anew, they
    // say nothing about a missing one.
    TirnelExit();
    ::testing::internal::CaptureStdout();
    TirnelInit();
    const std::string said = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(said.find("has no button"), std::string::npos) << said;
}

TEST_F(MenuInput, TheCommonRowsPlacesAndItsRadiosAndClose) {
    open(kDistortion);
    const WM_HWIN screen = static_cast<WM_HWIN>(DistortionScreenWindow());
    const WM_HWIN fx1 = fx(screen, COMM_ID_FX1), fx2 = fx(screen, COMM_ID_FX2);
    const WM_HWIN onOff = fx(screen, COMM_ID_ONOFF), close = fx(screen, COMM_ID_CLOSE);
    const int w = bmFX1_NORMAL.XSize;
    EXPECT_EQ(WM_GetWindowOrgX(fx1), 2);
    EXPECT_EQ(WM_GetWindowOrgX(fx2), w + 2);
    EXPECT_EQ(WM_GetWindowOrgX(onOff), 2 * w + 4);
    EXPECT_EQ(WM_GetWindowOrgX(close), 3 * w + 7);
    for (const WM_HWIN h : {fx1, fx2, onOff}) EXPECT_EQ(WM_GetWindowOrgY(h), 500);
    release(fx2);
    EXPECT_EQ(VeskRadio_GetStatus(fx1), 0);
    EXPECT_EQ(VeskRadio_GetStatus(fx2), 1);
    release(fx1);
    EXPECT_EQ(VeskRadio_GetStatus(fx1), 1);
    EXPECT_EQ(VeskRadio_GetStatus(fx2), 0);
    release(close);
    EXPECT_FALSE(WM_IsVisible(screen));
    EXPECT_TRUE(WM_IsVisible(static_cast<WM_HWIN>(MainMenuWindow())));
}

TEST_F(MenuInput, TheSetControlMenuShowsTheHighlightedAndTheChosenRow) {
    open(kDistortion);
    const WM_HWIN drive = control(DISTORTION_DRIVE, static_cast<WM_HWIN>(DistortionScreenWindow()));
    SynthAssignEffect(touch_y, SynthTranslateEffect(DISTORTION_DRIVE), 0, 0, 0, 0);
    tapLabel(drive);
    const WM_HWIN m = menu();
    ASSERT_TRUE(WM_IsVisible(m));
    const auto looksLike = [&](int row, const GUI_BITMAP& b) {
        const int x0 = WM_GetWindowOrgX(m) + CtlItems[row].rect[0], y0 = WM_GetWindowOrgY(m) + CtlItems[row].rect[1];
        // Off the row's text and its inverse box: its right end.
        for (int y = 2; y < b.YSize - 2; y += 3)
            for (int x = b.XSize - 30; x < b.XSize - 2; x += 3)
                if (kit(x0 + x, y0 + y) != bitmapPixel(b, x, y)) return false;
        return true;
    };
    EXPECT_TRUE(looksLike(2, bmMENU_LD)) << "the assignment's row, chosen";
    tap(WM_GetWindowOrgX(m) + 200, WM_GetWindowOrgY(m) + CtlItems[5].rect[1] + 20);
    passes();
    EXPECT_TRUE(looksLike(5, bmMENU_SE)) << "the row touched once, highlighted";
    EXPECT_FALSE(looksLike(4, bmMENU_SE));
    tap(790, 590);
    passes();
}

TEST_F(MenuInput, AModalBoxTakesOnlyItsOwnTouches) {
    const bool tapMode = cs->GetTapmode() != 0;
    // A tap on TAP beneath the box goes to the box (outside it: ignored),
    // then its CANCEL answers.
    tap(523 + 100, 50);
    tap(600, 540);
    EXPECT_EQ(Vesk_ConfirmBox("Are you sure?", "Question", VESK_BOX_MODAL), 2);
    passes();
    EXPECT_EQ(cs->GetTapmode() != 0, tapMode);
}

}  // namespace
