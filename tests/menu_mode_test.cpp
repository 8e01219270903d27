// Menu mode on a running controller: the corner gesture opens the quick-set
// screen, touches reach the kit mirrored while the display is turned, the
// neck keeps sounding, the quick-set controls change play mode, the volume
// and the preset list; the main menu pages; boxes answer; and the menus
// close back to play mode.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <sys/stat.h>

#include "MenuFixture.h"
#include "board/Display.h"
#include "board/MenuIdle.h"
#include "display/LCDDriver.h"
#include "gui/BUTTON.h"
#include "main/Globals.h"
#include "main/Tirnel.h"
#include "menu/framework/CommComponent.h"
#include "menu/framework/DialogBox.h"
#include "menu/framework/MainMenu.h"
#include "menu/framework/QuickScreen.h"
#include "menu/framework/VeskCheckbox.h"
#include "menu/framework/VeskProgressbar.h"
#include "menu/framework/VeskRadio.h"
#include "menu/framework/PresetSlideList.h"
#include "resources/MenuBitmaps.h"
#include "sound/SoundFacade.h"

namespace {

using MenuMode = MenuFixture;

TEST_F(MenuMode, TheCornerGestureOpensTheMenusAndCloseReturnsToPlay) {
    panel->addToEventQueue(touchReport({{40, 40}, {40, 560}}));
    cycle();
    // Queued for the menu loop: the lift that opens it, a fret, CLOSE.
    neckReader->addToEventQueue(neckstate{{0, 0, 0, 0, 0, 0}});
    neckReader->addToEventQueue(neckstate{{0, 0, 5, 0, 0, 0}});
    lift();
    tap(650, 530);  // quick-set CLOSE, in kit coordinates
    cycle();
    EXPECT_FALSE(unThreadRun);
    // The fret sounded while the menus were open: string 2, note 43 + 5.
    EXPECT_TRUE(contains(linkBytes(), Bytes{0x92, 48, 127}));
    // Play mode is back: unturned, enlarged, drawing.
    EXPECT_FALSE(display->rotated());
    EXPECT_TRUE(display->scaled());
    EXPECT_FALSE(graphics->isPaused());
    EXPECT_FALSE(WM_IsVisible(pQuickScreen->hWin));
}

// An open menu nobody touches must not keep the core busy: a pass in which
// the kit had nothing to paint or dispatch rests; a pass with a touch to
// handle goes on at once, and the default rest is about a millisecond.
TEST_F(MenuMode, APassRestsOnlyWhenTheKitHadNothingToDo) {
    enter();
    passes();
    TirnelMenuPass();  // settled: nothing left to paint
    int rests = 0;
    board::setMenuRest([&] { ++rests; });
    TirnelMenuPass();
    TirnelMenuPass();
    EXPECT_EQ(rests, 2);
    press(400, 300);
    TirnelMenuPass();
    EXPECT_EQ(rests, 2) << "rested although a touch was handled";
    lift();
    TirnelMenuPass();
    board::setMenuRest(nullptr);
    TirnelMenuEnd();

    const auto before = std::chrono::steady_clock::now();
    board::menuRest();
    const auto rested = std::chrono::steady_clock::now() - before;
    EXPECT_GE(rested, std::chrono::microseconds(board::kMenuRestMicroseconds));
}

TEST_F(MenuMode, TouchesAreMirroredWhileTurnedAndReleasedWhereTheyWere) {
    enter();
    EXPECT_TRUE(display->rotated());  // right-handed: turned
    TirnelMenuPass();
    picture("menu-quickset");
    EXPECT_TRUE(WM_IsVisible(pQuickScreen->hWin));
    EXPECT_EQ(kit(250 + 135, 1), bitmapPixel(bmQS_PRESET_BKG, 135, 1));
    // Panel (100, 50) is the kit's (700, 550): the quick-set CLOSE. The
    // release comes at the last pressed position, inside CLOSE.
    panel->addToEventQueue(touchReport({{100, 50}}));
    panel->addToEventQueue(touchReport({}));
    passes();
    EXPECT_FALSE(unThreadRun);
    TirnelMenuEnd();
    EXPECT_FALSE(display->rotated());
}

TEST_F(MenuMode, QuickSetSwitchesVolumeAndPresetList) {
    enter();
    TirnelMenuPass();
    drain();
    const int w = bmQS_TAP_UN.XSize / 2;
    EXPECT_FALSE(cs->GetTapmode());
    tap(523 + w, 50);  // TAP
    passes();
    EXPECT_TRUE(cs->GetTapmode());
    const bool ball = cs->isShowBall(), strings = cs->isShowStrings();
    tap(523 + w, bmQS_TAP_UN.YSize + 50);  // BALL
    tap(523 + w, bmQS_TAP_UN.YSize + bmQS_BALL_UN.YSize + 50);  // STRING
    passes();
    EXPECT_NE(cs->isShowBall(), ball);
    EXPECT_NE(cs->isShowStrings(), strings);

    // The volume fader at its top sends master volume 127 ...
    drain();
    press(100, 5);
    passes();
    lift();
    passes();
    EXPECT_EQ(synth().getMasterVolume(), 127);
    const Bytes afterFader = linkBytes();
    EXPECT_FALSE(afterFader.empty());
    // ... and showing the screen again does not send it back.
    synth().setMasterVolume(50);
    drain();
    pQuickScreen->Hide();
    pQuickScreen->Show();
    passes();
    EXPECT_TRUE(linkBytes().empty());
    EXPECT_EQ(VeskProgressbar_GetPercent(pQuickScreen->hVolume), 50);

    // The list: one column of the presets, the current one focused.
    ASSERT_EQ(preset_filenames, (std::vector<std::string>{"[default]", "chorus", "lead"}));
    EXPECT_EQ(WM_GetFocussedWindow(), pPresetsItems[0]);
    // Choose "lead" and LOAD: notes off first, then the preset's stream.
    const int rowH = bmSELECT.YSize;
    tap(281 + 10 + 50, 16 + 2 * rowH + rowH / 2);
    passes();
    EXPECT_EQ(WM_GetFocussedWindow(), pPresetsItems[2]);
    drain();
    tap(250 + 50, 520);  // LOAD
    passes();
    EXPECT_EQ(GetCurrentPresetName(), "lead");
    const Bytes load = linkBytes();
    const Bytes allSoundOff{0xB0, 0x78, 0x00};
    const auto notesOff = std::search(load.begin(), load.end(), allSoundOff.begin(), allSoundOff.end());
    EXPECT_NE(notesOff, load.end());
    EXPECT_GT(load.end() - notesOff, 3);  // the preset's messages follow
    picture("menu-quickset-lead");

    // CLOSE with a row selected ends menu mode and loads nothing.
    tap(281 + 10 + 50, 16 + rowH / 2);
    tap(650, 530);
    passes();
    EXPECT_FALSE(unThreadRun);
    EXPECT_EQ(GetCurrentPresetName(), "lead");
    TirnelMenuEnd();
}

// The quick-set screen's BALL and STRING boxes, each for its own mode: from
// every state (mixed ones show a box set from the other's mode; equal ones a
// switch that reads the other box), showing the screen sets each box from
// its own mode, and each box switches its own mode only.
struct QuickSetCase {
    const char* name;
    bool ball, strings;
};

void PrintTo(const QuickSetCase& c, std::ostream* os) { *os << c.name; }

class QuickSetBoxes : public MenuFixture, public ::testing::WithParamInterface<QuickSetCase> {};

TEST_P(QuickSetBoxes, EachBoxShowsAndSwitchesItsOwnMode) {
    const QuickSetCase& c = GetParam();
    cs->showBall(c.ball);
    cs->showStrings(c.strings);
    enter();
    TirnelMenuPass();
    passes();
    EXPECT_EQ(VeskCheckbox_GetStatus(pQuickScreen->hBall) != 0, c.ball) << "BALL shown";
    EXPECT_EQ(VeskCheckbox_GetStatus(pQuickScreen->hString) != 0, c.strings) << "STRING shown";
    const int w = bmQS_TAP_UN.XSize / 2;
    tap(523 + w, bmQS_TAP_UN.YSize + 50);  // BALL
    passes();
    EXPECT_EQ(cs->isShowBall(), !c.ball) << "after BALL";
    EXPECT_EQ(cs->isShowStrings(), c.strings) << "after BALL";
    tap(523 + w, bmQS_TAP_UN.YSize + bmQS_BALL_UN.YSize + 50);  // STRING
    passes();
    EXPECT_EQ(cs->isShowBall(), !c.ball) << "after STRING";
    EXPECT_EQ(cs->isShowStrings(), !c.strings) << "after STRING";
    TirnelMenuEnd();
}

INSTANTIATE_TEST_SUITE_P(Cases, QuickSetBoxes,
                         ::testing::Values(QuickSetCase{"BallOnly", true, false},
                                           QuickSetCase{"StringsOnly", false, true},
                                           QuickSetCase{"Both", true, true}, QuickSetCase{"Neither", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuMode, AdvancedOpensTheMainMenuWhichPagesAndCloses) {
    enter();
    TirnelMenuPass();
    tap(523 + 100, bmQS_TAP_UN.YSize * 3 + 40);  // ADVANCED
    passes();
    ASSERT_TRUE(WM_IsVisible(MainMenuWindow()));
    EXPECT_FALSE(WM_IsVisible(pQuickScreen->hWin));
    const WM_HWIN slide = MainMenuSlide();
    EXPECT_EQ(WM_GetWindowOrgX(slide), 48);
    EXPECT_EQ(MainMenuSlidingBorder(), 1);
    picture("menu-main-page1");
    // The right zone pages left until the strip's right edge reaches 752.
    std::vector<int> edges;
    for (int i = 0; i < 3; ++i) {
        tap(780, 250);
        passes();
        edges.push_back(WM_GetWindowOrgX(slide) + WM_GetWindowSizeX(slide));
    }
    EXPECT_EQ(edges, (std::vector<int>{48 + 1750 - 700, 752, 752}));
    EXPECT_EQ(MainMenuSlidingBorder(), 2);
    picture("menu-main-page2");
    // A touch in the middle, below the strip's buttons, pages nothing.
    tap(400, 495);
    passes();
    EXPECT_EQ(WM_GetWindowOrgX(slide) + WM_GetWindowSizeX(slide), 752);
    tap(20, 250);  // left zone: back one page
    passes();
    EXPECT_EQ(WM_GetWindowOrgX(slide), 48 - 1750 + 704 + 700);
    // CLOSE returns to the quick-set screen, whose CLOSE ends menu mode.
    tap(bmMMSYSTEM_NORMAL.XSize + 5 + 100, 540);
    passes();
    EXPECT_FALSE(WM_IsVisible(MainMenuWindow()));
    EXPECT_TRUE(WM_IsVisible(pQuickScreen->hWin));
    EXPECT_TRUE(unThreadRun);
    tap(650, 530);
    passes();
    EXPECT_FALSE(unThreadRun);
    TirnelMenuEnd();
}

TEST_F(MenuMode, ConfirmationBoxesAnswerWhileTheNeckSounds) {
    enter();
    TirnelMenuPass();
    for (auto [x, answer] : {std::pair{200, 1}, {600, 2}}) {
        drain();
        neckReader->addToEventQueue(neckstate{{0, 0, 0, 0, 0, 0}});
        neckReader->addToEventQueue(neckstate{{0, 0, 0, 7, 0, 0}});
        // The box's OK and CANCEL lie at y = 420 + 81 .. 597.
        panel->addToEventQueue(touchReport({}));
        press(x, 540);
        lift();
        EXPECT_EQ(Vesk_ConfirmBox("Are you sure?", "Delete this preset!", VESK_BOX_MODAL), answer);
        EXPECT_TRUE(contains(linkBytes(), Bytes{0x93, 38 + 7, 127})) << answer;
        neckReader->addToEventQueue(neckstate{{0, 0, 0, 0, 0, 0}});
        TirnelMenuPass();
    }
    TirnelMenuEnd();
}

// The question stands whole on the panel: in the boxes' 32-pixel font where it
// fits, in a smaller one where it names a long preset (the keyboard takes 12
// characters), never cut off at the panel's edges.
TEST_F(MenuMode, TheQuestionIsNeverCutOff) {
    struct Case {
        std::string question;
        bool partFont;  // still set in the 32-pixel font
    };
    // SAVE offers any file name of the presets folder, up to 250 characters:
    // its middle gives way.
    const Case cases[] = {
        {"Are you sure?", true},
        {"Are you sure? You will OVERWRITE [default] !", false},
        {"Are you sure? You will OVERWRITE WWWWWWWWWWWW !", false},
        {"Are you sure? You will OVERWRITE " + std::string(120, 'W') + std::string(120, 'i') + " !", false},
    };
    enter();
    TirnelMenuPass();
    for (const Case& c : cases) {
        const long box = ConfirmBox_Create(c.question.c_str(), "Overwrite this preset!", VESK_BOX_MODAL);
        TirnelMenuPass();
        // The text's band, between the box's top and its buttons.
        const GUI_RECT text = ink(0, 421, 799, 499, kit(400, 422));
        ASSERT_GE(text.x1, 0) << c.question << ": nothing shown";
        EXPECT_GT(text.x0, 0) << c.question;
        EXPECT_LT(text.x1, 799) << c.question;
        EXPECT_EQ(text.y1 - text.y0 + 1 > 24, c.partFont) << c.question << ": " << text.y1 - text.y0 + 1 << " rows";
        if (&c == &cases[3]) picture("menu-confirm-long-name");
        GUI_EndDialog(static_cast<WM_HWIN>(box), 0);
        TirnelMenuPass();
    }
    TirnelMenuEnd();
}

// Keys answer the confirmation box (Enter 0, Escape 1, others nothing); the
// warning box's OK answers 1; the "Updating..." window shows both its lines
// whole on red and leaves nothing behind.
TEST_F(MenuMode, BoxKeysTheWarningBoxAndTheUpdatingWindow) {
    enter();
    TirnelMenuPass();
    struct KeyCase {
        int key;
        int answer;  // 2: the key did nothing and CANCEL was tapped
    };
    for (const KeyCase c : {KeyCase{13, 0}, KeyCase{27, 1}, KeyCase{'a', 2}}) {
        const long box = ConfirmBox_Create("Are you sure?", "Delete this preset!", VESK_BOX_MODAL);
        int idle = 0;
        board::setMenuIdle([&] {
            if (++idle == 1) {
                WM_KEY_INFO info{c.key, 1};
                WM_MESSAGE m{};
                m.MsgId = WM_KEY;
                m.Data.p = &info;
                WM_SendMessage(WM_GetClientWindow(static_cast<WM_HWIN>(box)), &m);  // where the callback runs
            } else if (idle == 20) {
                press(600, 540);
                lift();
            }
        });
        EXPECT_EQ(Vesk_ExecCreatedDialog(box), c.answer) << c.key;
        EXPECT_FALSE(WM_IsWindow(static_cast<WM_HWIN>(box)));
        board::setMenuIdle(nullptr);
    }

    press(399, 400);  // the warning box's OK, inside its 400 x 300 window at (200, 150)
    lift();
    EXPECT_EQ(Vesk_WarningBox("Preset could not be saved.", "Error", VESK_BOX_MODAL), 1);

    const std::uint32_t before = kit(210, 160);
    Vesk_WarningMessageBegin();
    TirnelMenuPass();
    const std::uint32_t red = LCD_IndexToPixel(GUI_Color2Index(GUI_RED));
    EXPECT_EQ(kit(201, 151), red);
    EXPECT_EQ(kit(598, 448), red);
    // Each line's ink lies inside the window, off its edges.
    for (auto [y0, y1] : {std::pair{150, 199}, std::pair{200, 249}}) {
        const GUI_RECT line = ink(200, y0, 599, y1, red);
        EXPECT_GT(line.x0, 200) << y0;
        EXPECT_LT(line.x1, 599) << y0;
        EXPECT_GT(line.x1 - line.x0, 100) << y0 << ": the line is not shown";
    }
    picture("menu-updating");
    Vesk_WarningMessageEnd();
    TirnelMenuPass();
    EXPECT_EQ(kit(210, 160), before);
    TirnelMenuEnd();
}

// Menu mode asked to end while a box waits (the simulator's window closed):
// the box goes without an answer instead of holding the program for ever.
TEST_F(MenuMode, EndingMenuModeClosesAWaitingBox) {
    enter();
    TirnelMenuPass();
    int idle = 0;
    board::setMenuIdle([&] {
        if (++idle == 5) TerminateApplication();
        if (idle == 2000) {
            ADD_FAILURE() << "the box kept waiting after menu mode was asked to end";
            press(600, 540);  // CANCEL, so that the test ends
            lift();
        }
    });
    const long box = ConfirmBox_Create("Are you sure?", "Delete this preset!", VESK_BOX_MODAL);
    ASSERT_TRUE(WM_IsWindow(static_cast<WM_HWIN>(box)));
    EXPECT_EQ(Vesk_ExecCreatedDialog(box), 0);
    EXPECT_EQ(idle, 5);
    EXPECT_FALSE(WM_IsWindow(static_cast<WM_HWIN>(box)));
    EXPECT_FALSE(unThreadRun);
    TirnelMenuEnd();
    board::setMenuIdle(nullptr);  // it counts into this test's local
}

TEST_F(MenuMode, TheCommonRow) {
    const WM_HWIN screen = WM_CreateWindow(0, 0, 800, 600, WM_CF_SHOW, nullptr, 0);
    const __COMMCOMPONENT closeOnly = CreateCommComponentEx(screen, COMM_CLOSE);
    EXPECT_EQ(closeOnly.hOnOff, 0);
    EXPECT_EQ(closeOnly.hFx1, 0);
    EXPECT_EQ(closeOnly.hFx2, 0);
    const int closeX = bmFX1_NORMAL.XSize + bmFX2_NORMAL.XSize + bmCHECKON_NORMAL.XSize + 7;
    EXPECT_EQ(WM_GetWindowOrgX(closeOnly.hClose), closeX);
    EXPECT_EQ(WM_GetWindowOrgY(closeOnly.hClose), 502);
    EXPECT_EQ(WM_GetWindowSizeX(closeOnly.hClose), bmCLOSE_NORMAL.XSize);
    DeleteCommComponent(closeOnly);

    __COMMCOMPONENT row = CreateCommComponent(screen);
    EXPECT_EQ(VeskRadio_GetStatus(row.hFx1), 1);
    EXPECT_EQ(WM_GetWindowOrgX(row.hClose), closeX);
    WM_MESSAGE m{};
    m.MsgId = WM_NOTIFY_PARENT;
    m.hWin = screen;
    m.hWinSrc = static_cast<WM_HWIN>(row.hFx2);
    m.Data.v = 1;
    EXPECT_EQ(DispatchCommComponent(&m, &row), 0);  // touch-down
    VeskRadio_SetStatus(row.hFx2, 1);
    m.Data.v = 2;
    EXPECT_EQ(DispatchCommComponent(&m, &row), 1);
    EXPECT_EQ(VeskRadio_GetStatus(row.hFx1), 0);  // FX1 and FX2 exclude each other
    EXPECT_EQ(VeskRadio_GetStatus(row.hFx2), 1);
    m.hWinSrc = screen;  // not part of the row
    EXPECT_EQ(DispatchCommComponent(&m, &row), 1);
    DeleteCommComponent(row);
    DeleteCommComponent(row);  // already gone: nothing happens
    EXPECT_FALSE(WM_IsWindow(row.hClose));
}

TEST_F(MenuMode, TheListShowsLoadablePresetsSortedByByte) {
    for (const char* f : {"a.mz", "B.mz", ".mz", ".x.mz", "c.MZ"}) root.writeFile(std::string("usr/ap/presets/") + f, "");
    std::vector<std::string> names;
    ReadPresetsDir(names);
    EXPECT_EQ(names, (std::vector<std::string>{"B", "[default]", "a", "chorus", "lead"}));
    working_directory = root.path() + "/nowhere";
    ReadPresetsDir(names);
    EXPECT_TRUE(names.empty());
    working_directory = workDir;
}

}  // namespace
