// The set-control pop-up driven through the kit: where it opens, a release
// outside, one tap to highlight and a second to choose, the inverse toggle,
// and the range ends dragged on their lines.

#include <gtest/gtest.h>

#include <algorithm>

#include "KitFixture.h"
#include "menu/framework/VeskSetcontrolmenu.h"

namespace {

class SetControlMenu : public KitFixture {
protected:
    SetControlMenu() {
        VeskInitWidget();
        screen = recorder(0, 0, 800, 600);
        source = recorder(10, 10, 50, 50, screen);
        VeskSetcontrolmenu_Create();
        menu = static_cast<WM_HWIN>(VeskSetcontrolmenu_GetWindow());
        GUI_Exec();
    }
    ~SetControlMenu() override { VeskSetcontrolmenu_Delete(); }
    void open(int x, int y, int min = 0, int max = 0) {
        VeskSetcontrolmenu_PopupEx(screen, source, x, y, min, max, nullptr, nullptr);
        GUI_Exec();
    }
    // A tap at a point of the menu (menu coordinates).
    void tapMenu(int x, int y) {
        const int ox = WM_GetWindowOrgX(menu), oy = WM_GetWindowOrgY(menu);
        touch(ox + x, oy + y, true);
        touch(ox + x, oy + y, false);
    }
    int choices() const {
        int n = 0;
        for (const Received& r : notifications(screen)) n += r.source == menu && r.code == 2;
        return n;
    }
    WM_HWIN screen = 0, source = 0, menu = 0;
};

TEST_F(SetControlMenu, OpensBesideTheTouchWithMoreRoom) {
    struct Case {
        int x, y, expectedX, expectedY;
    } cases[] = {{700, 500, 300, 50}, {100, 100, 100, 100}, {100, 200, 100, 150}, {500, 100, 100, 100},
                 {300, 0, 300, 0},    {799, 599, 399, 149}};
    for (const Case& c : cases) {
        open(c.x, c.y);
        EXPECT_EQ(WM_GetWindowOrgX(menu), c.expectedX) << c.x << "," << c.y;
        EXPECT_EQ(WM_GetWindowOrgY(menu), c.expectedY) << c.x << "," << c.y;
        EXPECT_TRUE(WM_IsVisible(menu));
        EXPECT_TRUE(WM_HasCaptured(menu));
        VeskMenu_Close(menu);
    }
    EXPECT_EQ(WM_GetWindowSizeX(menu), 400);
    EXPECT_EQ(WM_GetWindowSizeY(menu), 450);
}

TEST_F(SetControlMenu, AReleaseOutsideClosesWithoutAChoice) {
    open(100, 100);
    touch(600, 580, true);
    touch(600, 580, false);
    EXPECT_FALSE(WM_IsVisible(menu));
    EXPECT_FALSE(WM_HasCaptured(menu));
    EXPECT_EQ(choices(), 0);
}

TEST_F(SetControlMenu, OneTapHighlightsASecondChooses) {
    for (int row : {0, 3, 5}) {
        received.clear();
        open(100, 100);
        EXPECT_EQ(VeskSetcontrolmenu_GetSrcWin(), source);
        const int y = CtlItems[row].rect[1] + 20;
        tapMenu(200, y);
        EXPECT_EQ(CtlItems[row].state, 1);
        EXPECT_EQ(choices(), 0);
        if (row == 3) savePicture("set-control-menu-highlighted");
        tapMenu(200, y);
        EXPECT_EQ(choices(), 1) << row;
        EXPECT_EQ(WM_GetId(menu), 2648 + row);
        EXPECT_FALSE(WM_IsVisible(menu));  // closed after reporting
        EXPECT_EQ(CtlItems[row].state, 0);
        EXPECT_TRUE(WM__IsEnabled(menu));
    }
}

TEST_F(SetControlMenu, TheInverseBoxToggles) {
    open(100, 100);
    tapMenu(200, 125);  // highlight "touch x"
    EXPECT_EQ(VeskSetcontrolmenu_GetInverse(), 0);
    tapMenu(30, 125);  // its inverse box
    EXPECT_EQ(VeskSetcontrolmenu_GetInverse(), 1);
    EXPECT_EQ(choices(), 0);
    tapMenu(30, 125);
    EXPECT_EQ(VeskSetcontrolmenu_GetInverse(), 0);
    tapMenu(30, 125);
    tapMenu(200, 125);  // chosen, inverted
    EXPECT_EQ(choices(), 1);
    EXPECT_EQ(WM_GetId(menu), 2649);
    EXPECT_EQ(VeskSetcontrolmenu_GetInverse(), 1);
    // "none" has no inverse box.
    open(100, 100);
    tapMenu(200, 75);
    tapMenu(30, 75);
    EXPECT_EQ(VeskSetcontrolmenu_GetInverse(), 0);
    EXPECT_EQ(WM_GetId(menu), 2648);
}

// A tap toggles inverse up to 10 pixels right of the box's right edge
// (x + 1 < x1 + 10: x = 82 for a box ending at 74); one pixel further it
// chooses the row.
TEST_F(SetControlMenu, TheInverseToggleEndsTenPixelsPastItsBox) {
    const int edge = CtlItems[1].inverseRect[2] + 10 - 2;
    open(100, 100);
    tapMenu(200, 125);  // highlight "touch x"
    tapMenu(edge, 125);
    EXPECT_EQ(VeskSetcontrolmenu_GetInverse(), 1);
    EXPECT_EQ(choices(), 0);
    tapMenu(edge + 1, 125);
    EXPECT_EQ(choices(), 1);
    EXPECT_EQ(WM_GetId(menu), 2649);
    EXPECT_EQ(VeskSetcontrolmenu_GetInverse(), 1);
}

// The "inverse" label of each highlighted row is whole inside its frame,
// with the toggle off and on: no ink touches the frame's inside, and the ink is
// as wide as the word.
TEST_F(SetControlMenu, TheInverseLabelIsWholeInItsFrame) {
    GUI_SetFont(&GUI_Font16_ASCII);
    const int word = GUI_GetStringDistX("inverse");
    for (int row = 1; row <= 7; ++row) {
        open(100, 100);
        const std::int16_t* r = CtlItems[row].inverseRect;
        const int middle = (r[1] + r[3]) / 2;
        tapMenu(200, middle);  // highlight the row
        ASSERT_EQ(CtlItems[row].state, 1) << row;
        for (int on : {0, 1}) {
            if (on) tapMenu(30, middle);
            ASSERT_EQ(VeskSetcontrolmenu_GetInverse(), on) << row;
            const int ox = WM_GetWindowOrgX(menu), oy = WM_GetWindowOrgY(menu);
            const int x0 = ox + r[0] + 1, x1 = ox + r[2] - 1, y0 = oy + r[1] + 1, y1 = oy + r[3] - 1;
            const std::uint32_t background = panel(x0 + 1, y0 + 1);
            int left = x1 + 1, right = x0 - 1;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    if (panel(x, y) != background) left = std::min(left, x), right = std::max(right, x);
            ASSERT_LE(left, right) << "no label, row " << row << ", inverse " << on;
            EXPECT_GT(left, x0) << "cut on the left, row " << row << ", inverse " << on;
            EXPECT_LT(right, x1) << "cut on the right, row " << row << ", inverse " << on;
            EXPECT_GE(right - left + 1, word - 3) << "row " << row << ", inverse " << on;
        }
        if (row == 1) savePicture("set-control-menu-inverse");
        VeskMenu_Close(menu);
    }
}

// The "variation" row, highlighted, with the inverse toggle off and on:
// the word's ink (white) stays clear of the inverse box and of the taps
// that toggle it, and stands whole before the range boxes; a tap on its
// first letter chooses the row and leaves the toggle alone.
TEST_F(SetControlMenu, TheVariationWordStandsClearOfItsInverseBoxAndATapOnItChooses) {
    const std::int16_t* row = CtlItems[7].rect;
    const std::int16_t* box = CtlItems[7].inverseRect;
    const int middle = (row[1] + row[3]) / 2;
    for (int on : {0, 1}) {
        SCOPED_TRACE(on ? "inverse on" : "inverse off");
        open(100, 100);
        tapMenu(150, middle);  // highlight the row
        ASSERT_EQ(CtlItems[7].state, 1);
        if (on) tapMenu(30, middle);
        ASSERT_EQ(VeskSetcontrolmenu_GetInverse(), on);
        const int ox = WM_GetWindowOrgX(menu), oy = WM_GetWindowOrgY(menu);
        int left = 400, right = -1;
        for (int y = row[1]; y <= row[3]; ++y)
            for (int x = row[0]; x < CtlItems[9].inverseRect[0]; ++x)
                if (panel(ox + x, oy + y) == word(GUI_WHITE)) left = std::min(left, x), right = std::max(right, x);
        if (on) savePicture("set-control-menu-variation");
        ASSERT_GE(right, 0) << "no word";
        // The toggle reaches 10 pixels right of the box.
        EXPECT_GT(left, box[2] + 10) << "the word reaches into the inverse box or its toggle";
        EXPECT_GT(right - left, 60) << "a stub, not the word";
        tapMenu(left + 1, middle);
        EXPECT_EQ(choices(), on + 1) << "a tap on the word did not choose the row";
        EXPECT_EQ(WM_GetId(menu), 2655);
        EXPECT_EQ(VeskSetcontrolmenu_GetInverse(), on);
    }
}

TEST_F(SetControlMenu, RangeEndsAreDraggedAndPushEachOther) {
    open(100, 100, 20, 10);  // max is raised to min
    EXPECT_EQ(VeskSetcontrolmenu_GetVarMin(), 20);
    EXPECT_EQ(VeskSetcontrolmenu_GetVarMax(), 20);
    tapMenu(100, 425);  // highlight "variation"
    // Its range texts turn white, and stay when the whole menu repaints (the
    // inverse box toggled twice).
    auto whiteIn = [&](int x0, int x1) {
        const int ox = WM_GetWindowOrgX(menu), oy = WM_GetWindowOrgY(menu);
        for (int y = oy + 415; y < oy + 440; ++y)
            for (int x = ox + x0; x < ox + x1; ++x)
                if (panel(x, y) == word(GUI_WHITE)) return true;
        return false;
    };
    EXPECT_TRUE(whiteIn(180, 280));
    tapMenu(30, 425);
    tapMenu(30, 425);
    EXPECT_TRUE(whiteIn(180, 280));
    EXPECT_TRUE(whiteIn(290, 390));
    tapMenu(230, 425);  // select the min box
    EXPECT_EQ(CtlItems[9].state, 1);
    EXPECT_EQ(CtlItems[10].state, 0);
    const int ox = WM_GetWindowOrgX(menu), oy = WM_GetWindowOrgY(menu);
    touch(ox + 215, oy + 268, true);  // (368 - 268) / 2 = 50: max follows up
    EXPECT_EQ(VeskSetcontrolmenu_GetVarMin(), 50);
    EXPECT_EQ(VeskSetcontrolmenu_GetVarMax(), 50);
    touch(ox + 215, oy + 105, true);  // above 113: the top
    EXPECT_EQ(VeskSetcontrolmenu_GetVarMin(), 127);
    touch(ox + 215, oy + 105, false);
    savePicture("set-control-menu-range");
    tapMenu(340, 425);  // select the max box
    EXPECT_EQ(CtlItems[10].state, 1);
    touch(ox + 320, oy + 368, true);  // bottom: max 0 pulls min down
    touch(ox + 320, oy + 368, false);
    EXPECT_EQ(VeskSetcontrolmenu_GetVarMax(), 0);
    EXPECT_EQ(VeskSetcontrolmenu_GetVarMin(), 0);
    EXPECT_EQ(choices(), 0);
    tapMenu(100, 425);  // elsewhere on the row: chosen
    EXPECT_EQ(choices(), 1);
    EXPECT_EQ(WM_GetId(menu), 2655);
}

}  // namespace
