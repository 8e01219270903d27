// The preset lists with more presets than their panels hold: the current
// preset (the last one) is brought into view when a list is filled, and a
// finger dragging a list moves it with the finger until an end of the list
// reaches its limit, where it stops however far the finger goes on. Lists of
// thousands of presets, far taller than 16-bit window coordinates reach,
// show, scroll to both ends and load.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "MenuFixture.h"
#include "main/Tirnel.h"
#include "menu/framework/QuickScreen.h"
#include "menu/framework/PresetSlideList.h"
#include "menu/screens/PresetsScreen.h"
#include "resources/MenuBitmaps.h"
#include "sound/SoundFacade.h"

namespace {

constexpr int kPresets = 40;  // besides the fixture's "[default]", "chorus" and "lead"

struct Screen {
    const char* name;
    bool grid;
    int margin;  // the screen row that the list's top never comes below
};

const Screen kScreens[] = {{"quick-set list", false, 20}, {"presets grid", true, 77}};

// Preset i of `count` is "p" and i with as many digits as count - 1 has: the
// names sort in their numbers' order, after the fixture's own.
std::string numbered(int i, int count) {
    const int digits = static_cast<int>(std::to_string(count - 1).size());
    char name[32];
    std::snprintf(name, sizeof name, "p%0*d", digits, i);
    return name;
}

class PresetList : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // One file, linked under every other name: thousands are made fast.
        const std::string dir = workDir + "/presets/";
        root.writeFile("usr/ap/presets/" + numbered(0, count()) + ".mz", kDefaultPreset);
        for (int i = 1; i < count(); ++i)
            std::filesystem::create_hard_link(dir + numbered(0, count()) + ".mz", dir + numbered(i, count()) + ".mz");
        synth().presetName = numbered(count() - 1, count());  // sorts last
    }
    virtual int count() const { return kPresets; }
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
        ASSERT_EQ(preset_filenames.back(), numbered(kPresets - 1, kPresets));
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

// The list rebuilt while it shows its end, with the current preset now far
// above the view: that preset comes to the panel's top row.
TEST_F(PresetList, ACurrentPresetAboveTheViewComesToTheTopRow) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.name);
        PresetSlideList& list = open(s);
        synth().presetName = "chorus";
        list.CreateSlideItem();
        passes();
        const WM_HWIN chorus = static_cast<WM_HWIN>(pPresetsItems[1]);
        ASSERT_EQ(preset_filenames[1], "chorus");
        EXPECT_EQ(WM_GetFocussedWindow(), chorus);
        EXPECT_EQ(top(chorus), top(list.hPanel));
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

// 5,000 presets: 300,000 pixels of rows on the quick-set screen, 100,000 in
// the grid. A player would drag hundreds of times to cross such a list; the
// test puts it half a panel from an end at once and lets the finger carry it
// the rest of the way, past the end, where it must stop.
class ThousandsOfPresets : public PresetList {
protected:
    int count() const override { return 5000; }
    static constexpr int kRows = 5000 + 3;  // and "[default]", "chorus", "lead"

    // The panel's pixels where row i stands: black with the name's white ink
    // in it, or the selected row's bitmap.
    void expectRowShown(int i, bool selected) {
        const WM_HWIN row = static_cast<WM_HWIN>(pPresetsItems[static_cast<std::size_t>(i)]);
        const int x0 = WM_GetWindowOrgX(row), y0 = WM_GetWindowOrgY(row);
        const int x1 = x0 + WM_GetWindowSizeX(row) - 1, y1 = y0 + WM_GetWindowSizeY(row) - 1;
        SCOPED_TRACE("row " + std::to_string(i) + " (" + preset_filenames[static_cast<std::size_t>(i)] + ") at y " +
                     std::to_string(y0));
        const GUI_RECT text = ink(x0, y0, x1, y1, selected ? bitmapPixel(bmSELECT, 0, 0) : 0);
        EXPECT_GT(text.x1, text.x0) << "no name is written in the row";
        EXPECT_GT(text.y1 - text.y0, 16) << "the name is cut";
        // Outside the name's ink: the row's own background, from end to end.
        const int middle = (y1 - y0) / 2;
        EXPECT_EQ(kit(x0, y0 + middle), selected ? bitmapPixel(bmSELECT, 0, middle) : 0u);
        EXPECT_EQ(kit(x1, y0 + middle), selected ? bitmapPixel(bmSELECT, x1 - x0, middle) : 0u);
    }
    void tapRow(int i) {
        const WM_HWIN row = static_cast<WM_HWIN>(pPresetsItems[static_cast<std::size_t>(i)]);
        tap(WM_GetWindowOrgX(row) + WM_GetWindowSizeX(row) / 2, top(row) + WM_GetWindowSizeY(row) / 2);
        passes();
        EXPECT_EQ(WM_GetFocussedWindow(), row);
    }
    // LOAD: below the quick-set list, or first of the presets screen's row.
    void load(const Screen& s) {
        if (s.grid) {
            tap(1 + 40, 540);
        } else {
            tap(250 + bmQS_LOAD_UN.XSize / 2, WM_GetWindowOrgY(static_cast<WM_HWIN>(pQuickScreen->hLoad)) + 20);
        }
        passes();
    }
};

TEST_F(ThousandsOfPresets, ListsShowScrollToBothEndsAndLoad) {
    synth().presetName = "[default]";  // the first row: the list opens at its top
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.name);
        PresetSlideList& list = open(s);
        ASSERT_EQ(preset_filenames.size(), static_cast<std::size_t>(kRows));
        ASSERT_EQ(pPresetsItems.size(), static_cast<std::size_t>(kRows));
        const int columns = s.grid ? 3 : 1, h = bmSELECT.YSize;
        const int ph = height(list.hPanel), sh = height(list.hSlide);
        const int panelTop = top(list.hPanel);
        EXPECT_EQ(sh, (kRows + columns - 1) / columns * h);
        // Rows stand where their index puts them, ids following the index.
        for (int i : {0, 1, kRows / 2, kRows - 1}) {
            const WM_HWIN row = static_cast<WM_HWIN>(pPresetsItems[static_cast<std::size_t>(i)]);
            EXPECT_EQ(top(row) - top(list.hSlide), i / columns * h) << i;
            EXPECT_EQ(WM_GetId(row), PRESET_ITEM_FIRST_ID + i);
        }
        EXPECT_EQ(WM_GetFocussedWindow(), static_cast<WM_HWIN>(pPresetsItems[0]));
        EXPECT_EQ(top(list.hSlide), panelTop);
        expectRowShown(0, true);
        for (int i = 1; i < 2 * columns; ++i) expectRowShown(i, false);
        picture(s.grid ? "preset-grid-5000-top" : "preset-quickset-5000-top");

        // To the bottom end: the last row is reached, tapped and loaded.
        const int x = WM_GetWindowOrgX(static_cast<WM_HWIN>(pPresetsItems[0])) + 20;
        const int lowest = ph + s.margin - sh;
        WM_MoveTo(static_cast<WM_HWIN>(list.hSlide), WM_GetWindowOrgX(static_cast<WM_HWIN>(list.hSlide)),
                  lowest + ph / 2);
        drag(x, panelTop + ph - 5, panelTop + 5);
        EXPECT_EQ(top(list.hSlide), lowest);
        drain();
        tapRow(kRows - 1);
        load(s);
        EXPECT_EQ(GetCurrentPresetName(), numbered(count() - 1, count()));
        EXPECT_TRUE(contains(linkBytes(), Bytes{0xB0, 0x78, 0x00}));  // notes off before the load
        expectRowShown(kRows - 1, true);
        for (int i = kRows - 2; i > kRows - 1 - 2 * columns; --i) expectRowShown(i, false);
        picture(s.grid ? "preset-grid-5000-bottom" : "preset-quickset-5000-bottom");

        // Back to the top end.
        WM_MoveTo(static_cast<WM_HWIN>(list.hSlide), WM_GetWindowOrgX(static_cast<WM_HWIN>(list.hSlide)),
                  s.margin - ph / 2);
        drag(x, panelTop + 5, panelTop + ph - 5);
        EXPECT_EQ(top(list.hSlide), s.margin);
        for (int i = 0; i < 2 * columns; ++i) expectRowShown(i, false);
        tapRow(1);
        load(s);
        EXPECT_EQ(GetCurrentPresetName(), "chorus");
        synth().presetName = "[default]";
        TirnelMenuEnd();
    }
}

}  // namespace
