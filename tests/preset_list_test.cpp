// The preset lists with more presets than their panels hold: the current
// preset (the last one) is brought into view when a list is filled, and a
// finger dragging a list moves it with the finger until an end of the list
// reaches its limit, where it stops however far the finger goes on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "MenuFixture.h"
#include "main/Tirnel.h"
#include "menu/framework/QuickScreen.h"
#include "menu/screens/PresetSlideList.h"
#include "menu/screens/PresetsScreen.h"
#include "resources/MenuBitmaps.h"

namespace {

constexpr int kPresets = 40;  // besides the fixture's "[default]", "chorus" and "lead"

struct Screen {
    const char* name;
    bool grid;
    int margin;  // the screen row that the list's top never comes below
};

const Screen kScreens[] = {{"quick-set list", false, 20}, {"presets grid", true, 77}};

class PresetList : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        for (int i = 0; i < kPresets; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "usr/ap/presets/p%02d.mz", i);
            root.writeFile(name, kDefaultPreset);
        }
        synth().presetName = "p39";  // sorts last
    }
    void TearDown() override {
        TirnelMenuEnd();
        MenuFixture::TearDown();
    }
    // Menu mode opens on the quick-set screen; the presets screen is
    // reached through ADVANCED and PRESETS.
    PresetSlideList& open(const Screen& s) {
        enter();
        TirnelMenuPass();
        if (!s.grid) {
            EXPECT_TRUE(WM_IsVisible(static_cast<WM_HWIN>(pQuickScreen->hWin)));
            return pQuickScreen->list;
        }
        tap(523 + 100, bmQS_TAP_UN.YSize * 3 + 40);
        tap(48 + 80, 250);
        passes();
        EXPECT_TRUE(WM_IsVisible(static_cast<WM_HWIN>(PresetsScreenWindow())));
        return presetSlideList;
    }
    static int top(long w) { return WM_GetWindowOrgY(static_cast<WM_HWIN>(w)); }
    static int height(long w) { return WM_GetWindowSizeY(static_cast<WM_HWIN>(w)); }
    // One finger gesture on the list: down at (x, from), moved to (x, to),
    // lifted.
    void drag(int x, int from, int to) {
        press(x, from);
        passes();
        press(x, to);
        passes();
        lift();
        passes();
    }
};

TEST_F(PresetList, TheCurrentPresetIsScrolledIntoView) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.name);
        PresetSlideList& list = open(s);
        ASSERT_EQ(preset_filenames.size(), static_cast<std::size_t>(kPresets + 3));
        ASSERT_EQ(preset_filenames.back(), "p39");
        const WM_HWIN last = static_cast<WM_HWIN>(pPresetsItems.back());
        ASSERT_EQ(WM_GetFocussedWindow(), last);
        ASSERT_GT(height(list.hSlide), height(list.hPanel)) << "the list must be longer than its panel";
        const int panelTop = top(list.hPanel), panelBottom = panelTop + height(list.hPanel);
        EXPECT_GE(top(last), panelTop);
        EXPECT_LE(top(last) + WM_GetWindowSizeY(last), panelBottom);
        // Brought up from below, it comes to the panel's bottom row.
        EXPECT_EQ(top(last) + WM_GetWindowSizeY(last), panelBottom);
        // Seen and touchable where it is: a tap there selects it again.
        picture(s.grid ? "preset-grid-last-current" : "preset-quickset-last-current");
        WM_SetFocus(0);
        tap(WM_GetWindowOrgX(last) + WM_GetWindowSizeX(last) / 2, top(last) + WM_GetWindowSizeY(last) / 2);
        passes();
        EXPECT_EQ(WM_GetFocussedWindow(), last);
        TirnelMenuEnd();
    }
}

TEST_F(PresetList, DragsStopAtTheEndsOfTheList) {
    // Finger moves in screen rows, one gesture each, in order from the
    // position the list is filled at (the last preset in view).
    // The quick-set list is some 2000 pixels longer than its panel: the long
    // runs carry either list past both of its ends.
    struct Drag {
        int dy, times;
        const char* what;
    } const drags[] = {
        {-150, 1, "up past the bottom end: stays"},
        {60, 1, "down a little: follows the finger"},
        {-40, 1, "up a little: follows the finger"},
        {250, 12, "down, on past the top end"},
        {-30, 1, "up a little from the top end"},
        {30, 2, "down past the top end: stays"},
        {-250, 12, "up, on past the bottom end"},
        {45, 1, "down a little from the bottom end"},
    };
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.name);
        PresetSlideList& list = open(s);
        const int ph = height(list.hPanel), sh = height(list.hSlide);
        const int panelTop = top(list.hPanel);
        const int highest = s.margin;            // the slide's top, at most
        const int lowest = ph + s.margin - sh;   // its bottom never above panel height + margin
        ASSERT_LT(lowest, highest);
        const int x = WM_GetWindowOrgX(static_cast<WM_HWIN>(pPresetsItems[0])) + 20;
        const int middle = panelTop + ph / 2;
        bool reachedTop = false, reachedBottom = false;
        for (const Drag& d : drags)
            for (int i = 0; i < d.times; ++i) {
                const int before = top(list.hSlide);
                // Start where the finger has room on the panel for the move.
                const int from = std::clamp(middle - d.dy / 2, panelTop + 5, panelTop + ph - 5);
                drag(x, from, from + d.dy);
                const int expected = std::clamp(before + d.dy, lowest, highest);
                EXPECT_EQ(top(list.hSlide), expected) << d.what << " (" << d.dy << " from " << before << ")";
                reachedTop |= expected == highest && before + d.dy > highest;
                reachedBottom |= expected == lowest && before + d.dy < lowest;
            }
        EXPECT_TRUE(reachedTop) << "no drag went past the top end";
        EXPECT_TRUE(reachedBottom) << "no drag went past the bottom end";
        TirnelMenuEnd();
    }
}

}  // namespace
