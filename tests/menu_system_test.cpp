// The system screen driven as the player would: the switches and what they
// set, when the configuration file is written (only on closing after a
// change), the hand turning the display at once, switches changed elsewhere,
// the information text, and a file that cannot be written.

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FullMedium.h"
#include "MenuFixture.h"
#include "board/Board.h"
#include "display/LCDDriver.h"
#include "gui/TEXT.h"
#include "main/SystemCheck.h"
#include "main/Tirnel.h"
#include "menu/framework/MainMenu.h"
#include "menu/screens/SystemScreen.h"
#include "resources/MenuBitmaps.h"
#include "sound/SoundFacade.h"

namespace {

// What the shell stand-in answers for the information commands.
const char* const kInfoLines = "SN: T-0042\nTP: 2.5\nDSP: v3.1\n";

class SystemScreen : public MenuFixture {
protected:
    void SetUp() override {
        board::setShell([this](const std::string& c) {
            commands.push_back(c);
            if (c.find("read_mac_sn") != std::string::npos) root.writeFile("tmp/sysinfo", kInfoLines);
            return 0;
        });
        if (!config.empty()) root.writeFile("usr/ap/config.xml", config);
        MenuFixture::SetUp();
        enter();
        TirnelMenuPass();
        touch(523 + 100, bmQS_TAP_UN.YSize * 3 + 40);  // ADVANCED, for either hand
        open();
        commands.clear();
    }
    void TearDown() override {
        TirnelMenuEnd();
        MenuFixture::TearDown();
    }
    // SYSTEM, below the main menu's strip.
    void open() {
        touch(1 + bmMMSYSTEM_NORMAL.XSize / 2, bmSYNTHMIDI_NORMAL.YSize + 8 + bmMMSYSTEM_NORMAL.YSize / 2);
        passes();
        ASSERT_TRUE(WM_IsVisible(SystemScreenWindow()));
    }
    void close() {
        touch(451 + 173, 502 + 48);
        passes();
    }
    // A tap on the kit's point (x, y) whichever way the display is turned.
    void touch(int x, int y) {
        if (GetLcdFlip())
            tap(x, y);
        else
            tap(800 - x, 600 - y);
    }
    // The switches' places: two rows of three.
    static int switchX(int place) { return 80 + place * (bmSM_WF_UN.XSize + 168); }
    static int switchY(int row) { return bmEMPTYTITLEBAR.YSize + 250 + row * (bmSM_WF_UN.YSize + 10); }
    void flip(int row, int place) {
        touch(switchX(place) + 30, switchY(row) + 30);
        passes();
    }
    bool on(int row, int place) const { return shows(switchX(place), switchY(row), bmSM_WF_SE); }
    bool off(int row, int place) const { return shows(switchX(place), switchY(row), bmSM_WF_UN); }
    std::string file() const {
        std::ifstream in(workDir + "/config.xml");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The `on` of a flag element of the file, -1 when it is missing.
    int flagInFile(const char* element) const {
        tinyxml2::XMLDocument doc;
        doc.Parse(file().c_str());
        const auto* e = doc.RootElement() ? doc.RootElement()->FirstChildElement(element) : nullptr;
        return e ? e->IntAttribute("on", -1) : -1;
    }
    int writes() const { return static_cast<int>(std::count(commands.begin(), commands.end(), "sync")); }
    std::string config;  // written before the menus are built when not empty
};

TEST_F(SystemScreen, OpeningAndClosingWithoutAChangeWritesNothing) {
    ASSERT_TRUE(WM_IsVisible(SystemScreenWindow()));
    const std::string before = file();
    const auto time = std::filesystem::last_write_time(workDir + "/config.xml");
    close();
    EXPECT_TRUE(WM_IsVisible(MainMenuWindow()));
    EXPECT_FALSE(WM_IsVisible(SystemScreenWindow()));
    EXPECT_EQ(writes(), 0);
    EXPECT_EQ(file(), before);
    EXPECT_EQ(std::filesystem::last_write_time(workDir + "/config.xml"), time);
    // Nor after a visit that changed something and one that did not.
    open();
    flip(0, 2);
    close();
    ASSERT_EQ(writes(), 1);
    open();
    close();
    EXPECT_EQ(writes(), 1);
}

TEST_F(SystemScreen, RightHandedThenCloseWritesOnceAndAgainNextTime) {
    ASSERT_TRUE(on(0, 1) && off(0, 0)) << "right-handed, as the controller starts";
    flip(0, 1);
    EXPECT_TRUE(on(0, 1) && off(0, 0));
    EXPECT_EQ(writes(), 0) << "not before the screen is closed";
    close();
    EXPECT_EQ(writes(), 1);
    EXPECT_EQ(flagInFile("left_handed"), 0);
    open();
    flip(0, 1);  // already chosen: a change all the same
    close();
    EXPECT_EQ(writes(), 2);
}

// Left Handed turns the display back at once (the menus are turned only for
// a right-handed player) and reaches the controller and the file.
TEST_F(SystemScreen, TheHandTurnsTheDisplayAtOnce) {
    ASSERT_EQ(GetLcdFlip(), 1);
    flip(0, 0);
    EXPECT_EQ(GetLcdFlip(), 0);
    EXPECT_TRUE(cs->getLeftHandMode());
    EXPECT_TRUE(on(0, 0) && off(0, 1));
    picture("menu-system-left");
    close();
    EXPECT_EQ(flagInFile("left_handed"), 1);
    open();
    EXPECT_TRUE(on(0, 0) && off(0, 1));
    flip(0, 1);
    EXPECT_EQ(GetLcdFlip(), 1);
    EXPECT_FALSE(cs->getLeftHandMode());
    EXPECT_TRUE(on(0, 1) && off(0, 0));
    close();
    EXPECT_EQ(flagInFile("left_handed"), 0);
}

// Each check box sets its own switch, shows it, and the file holds it after
// closing; a second touch clears it again.
TEST_F(SystemScreen, EachCheckBoxSetsItsSwitch) {
    struct Case {
        const char* label;
        int row, place;
        bool (ControlScreen::*get)() const;
        const char* element;
    } const cases[] = {
        {"Sustain Mode", 0, 2, &ControlScreen::isSustainEnabled, "sustain_enabled"},
        {"Scenes (fret 24)", 1, 0, &ControlScreen::isScenesEnabled, "scene_enabled"},
        {"Ball Travel", 1, 1, &ControlScreen::getBallTravelOn, "ball_travel"},
        {"Ringing Notes", 1, 2, &ControlScreen::isRingingNotes, "ringing_notes"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(off(c.row, c.place)) << c.label;
        flip(c.row, c.place);
        EXPECT_TRUE(on(c.row, c.place)) << c.label;
        for (const Case& other : cases)
            EXPECT_EQ((*cs.*other.get)(), &other == &c) << c.label << " set " << other.label;
        close();
        EXPECT_EQ(flagInFile(c.element), 1) << c.label;
        open();
        flip(c.row, c.place);
        EXPECT_TRUE(off(c.row, c.place)) << c.label;
        EXPECT_FALSE((*cs.*c.get)()) << c.label;
        close();
        EXPECT_EQ(flagInFile(c.element), 0) << c.label;
        open();
    }
}

// A switch changed while the screen was hidden (a scene recall) shows its
// value at the next opening; the hand radios keep the state they had.
TEST_F(SystemScreen, SwitchesChangedElsewhereShowAtTheNextOpening) {
    close();
    cs->setSustainEnabled(true);
    cs->setScenesEnabled(true);
    cs->setBallTravelOn(true);
    cs->setRingingNotes(true);
    cs->setLeftHandMode(true);
    open();
    EXPECT_TRUE(on(0, 2) && on(1, 0) && on(1, 1) && on(1, 2));
    EXPECT_TRUE(on(0, 1) && off(0, 0)) << "the hand as the player left it here";
    cs->setLeftHandMode(false);
    close();
    EXPECT_EQ(writes(), 0) << "the player changed nothing";
}

void paintBlack(WM_MESSAGE* msg) {
    if (msg->MsgId != WM_PAINT) return WM_DefaultProc(msg);
    GUI_SetBkColor(GUI_BLACK);
    GUI_Clear();
}

TEST_F(SystemScreen, TheInformationTextIsTheSystemsAnswer) {
    const std::string info = getSystemInfo();
    ASSERT_NE(info.find(kInfoLines), std::string::npos) << info;
    const std::vector<std::uint32_t> shown = kitPixels(0, 62, 799, 311);
    picture("menu-system");
    // The same text in the same place, drawn alone on black.
    WM_HideWindow(SystemScreenWindow());
    const WM_HWIN black = WM_CreateWindow(0, 0, 800, 600, WM_CF_SHOW, paintBlack, 0);
    const WM_HWIN text =
        TEXT_CreateEx(0, 62, 800, 250, black, WM_CF_SHOW, GUI_TA_HCENTER | GUI_TA_VCENTER, SYSTEM_TEXT, info.c_str());
    TEXT_SetFont(text, &GUI_Font24B_ASCII);
    TEXT_SetTextColor(text, GUI_WHITE);
    GUI_Exec();
    EXPECT_TRUE(kitPixels(0, 62, 799, 311) == shown);
    TEXT_SetText(text, "System Information");
    GUI_Exec();
    EXPECT_FALSE(kitPixels(0, 62, 799, 311) == shown);
    WM_DeleteWindow(black);
    WM_ShowWindow(SystemScreenWindow());
}

// Every label is whole: its ink ends before its 160 pixels do.
TEST_F(SystemScreen, LabelsFitTheirPlaces) {
    const int gaps[2][3] = {{2, 8, 8}, {8, 8, 8}};
    for (int row = 0; row < 2; ++row)
        for (int place = 0; place < 3; ++place) {
            const int x = switchX(place) + bmSM_WF_UN.XSize + gaps[row][place], y = switchY(row);
            const GUI_RECT r = ink(x, y, std::min(x + 159, 799), y + bmSM_WF_UN.YSize - 1, kit(x, y));
            EXPECT_GT(r.x1, x + 40) << row << ", " << place << ": no label";
            EXPECT_LT(r.x1, std::min(x + 159, 799) - 2) << row << ", " << place << ": cut off";
        }
}

TEST_F(SystemScreen, AFileThatCannotBeWrittenIsShown) {
    const std::string before = file();
    FullMedium full(commands);
    flip(1, 1);
    touch(451 + 173, 502 + 48);
    warned("settings closed");
    EXPECT_TRUE(cs->getBallTravelOn()) << "the setting holds for the session";
    EXPECT_EQ(file(), before);
    EXPECT_TRUE(WM_IsVisible(MainMenuWindow()));
}

// The screen is built from the configuration the controller read: a
// left-handed player's radio is chosen at the first opening.
class SystemScreenLeftHanded : public SystemScreen {
protected:
    void SetUp() override {
        config = "<?xml version=\"1.0\"?><config><firmware version=\"1.1.1\"/><left_handed on=\"1\"/>"
                 "<ringing_notes on=\"1\"/></config>";
        SystemScreen::SetUp();
    }
};

TEST_F(SystemScreenLeftHanded, StartsFromTheConfiguration) {
    EXPECT_EQ(GetLcdFlip(), 0);
    EXPECT_TRUE(on(0, 0) && off(0, 1));
    EXPECT_TRUE(on(1, 2) && off(0, 2) && off(1, 0) && off(1, 1));
}

}  // namespace
