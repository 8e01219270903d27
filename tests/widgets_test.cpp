// The menus' own widgets driven by touches through the kit under a parent
// that records their notifications: check boxes, radio buttons, list rows,
// the fader in both looks, both value selectors and the thin slider.

#include <gtest/gtest.h>

#include <cstdlib>

#include <cstdio>

#include <algorithm>

#include <string>
#include <vector>

#include "KitFixture.h"
#include "display/LCDDriver.h"
#include "gui/BUTTON.h"
#include "menu/framework/VeskCheckbox.h"
#include "menu/framework/VeskItem.h"
#include "menu/framework/VeskProgressCombo.h"
#include "menu/framework/VeskProgressbar.h"
#include "menu/framework/VeskRadio.h"
#include "menu/framework/VeskVerSlider.h"
#include "resources/MenuBitmaps.h"

namespace {

class Widgets : public KitFixture {
protected:
    Widgets() {
        VeskInitWidget();
        parent = recorder(0, 0, 800, 600);
        GUI_Exec();
    }
    std::vector<int> codes() const {
        std::vector<int> out;
        for (const Received& r : notifications(parent)) out.push_back(r.code);
        return out;
    }
    void tap(int x, int y) {
        touch(x, y, true);
        touch(x, y, false);
    }
    // Whether the panel shows the pixels of `b` at (x, y) (its middle row).
    bool shows(const GUI_BITMAP& b, int x, int y) const {
        const int row = b.YSize / 2;
        for (int i = 0; i < b.XSize; ++i) {
            const unsigned char* p = b.pData + row * b.BytesPerLine + 2 * i;
            if (panel(x + i, y + row) != LCD_IndexToPixel(p[0] | (p[1] << 8))) return false;
        }
        return true;
    }
    WM_HWIN parent = 0;
};

TEST_F(Widgets, CheckBoxTogglesOnReleaseAndShowsItsState) {
    const long box = VeskCheckbox_Create(100, 100, bmQS_TAP_UN.XSize, bmQS_TAP_UN.YSize, parent, 2898, 0,
                                         &bmQS_TAP_UN, &bmQS_TAP_SE);
    GUI_Exec();
    EXPECT_TRUE(shows(bmQS_TAP_UN, 100, 100));
    touch(150, 150, true);
    EXPECT_EQ(VeskCheckbox_GetStatus(box), 0);  // nothing changes on touch down
    EXPECT_TRUE(shows(bmQS_TAP_UN, 100, 100));
    touch(150, 150, false);
    EXPECT_EQ(VeskCheckbox_GetStatus(box), 1);
    EXPECT_TRUE(shows(bmQS_TAP_SE, 100, 100));
    tap(150, 150);
    EXPECT_EQ(VeskCheckbox_GetStatus(box), 0);
    EXPECT_EQ(codes(), (std::vector<int>{1, 2, 1, 2}));
    EXPECT_EQ(WM_GetId(box), 2898);
    EXPECT_EQ(WM_GetFocussedWindow(), 0);  // not focusable
    VeskCheckbox_SetStatus(box, 1);
    GUI_Exec();
    EXPECT_TRUE(shows(bmQS_TAP_SE, 100, 100));
    EXPECT_EQ(WIDGET_GetState(box), 0x100u);
}

// A voice drag that records where it was moved.
bool dragging = false;
std::vector<int> moves;
TEST_F(Widgets, CheckBoxHandsTouchesToAVoiceBeingDragged) {
    const long box = VeskCheckbox_Create(100, 100, 60, 60, parent, 7, 0, &bmVC_SOLO_UN, &bmVC_SOLO_SE);
    VeskSetVoiceDrag({[] { return dragging; }, [](int x, int y, long p) { moves.insert(moves.end(), {x, y, int(p)}); }});
    dragging = true;
    touch(110, 120, true);
    EXPECT_EQ(moves, (std::vector<int>{110, 120, parent}));
    EXPECT_TRUE(codes().empty());
    dragging = false;
    touch(110, 120, false);
    EXPECT_EQ(codes(), (std::vector<int>{2}));
    VeskSetVoiceDrag({nullptr, nullptr});
    (void)box;
}

TEST_F(Widgets, RadioButtonSetsButNeverClears) {
    const long fx1 = VeskRadio_Create(2, 500, 148, 98, parent, 2050, 0, &bmFX1_NORMAL, &bmFX1_PRESSED);
    tap(50, 550);
    EXPECT_EQ(VeskRadio_GetStatus(fx1), 1);
    tap(50, 550);
    EXPECT_EQ(VeskRadio_GetStatus(fx1), 1);
    EXPECT_EQ(codes(), (std::vector<int>{1, 2, 1, 2}));
    // Without bitmaps: black when off, grey when on.
    const long plain = VeskRadio_CreateEx(300, 300, 100, 50, parent, 9, 0, "A", nullptr, nullptr);
    GUI_Exec();
    EXPECT_EQ(panel(305, 305), word(GUI_BLACK));
    VeskRadio_SetStatus(plain, 1);
    GUI_Exec();
    EXPECT_EQ(panel(305, 305), word(GUI_GRAY));
}

TEST_F(Widgets, ListRowsTakeTheFocusShowColumnsAndPassTouchesOn) {
    const WM_HWIN list = recorder(0, 100, 800, 400, parent);
    const long row = VeskItem_CreateEx(10, 60, bmVOICE_SELECTED.XSize, bmVOICE_SELECTED.YSize, list, 2704, 0,
                                       "\ttouch x\tdelay time\t1\t0-127", nullptr, &bmVOICE_SELECTED);
    GUI_Exec();
    EXPECT_EQ(panel(20, 185), word(GUI_BLACK));
    // Its on/off bit leaves the rest of its state (it can still take the
    // focus).
    VeskItem_SetStatus(row, 1);
    EXPECT_EQ(VeskItem_GetStatus(row), 1);
    VeskItem_SetStatus(row, 0);
    EXPECT_EQ(VeskItem_GetStatus(row), 0);
    received.clear();
    touch(30, 170, true);
    EXPECT_EQ(WM_GetFocussedWindow(), row);
    // The list hears the touch too: x on the screen, y within the list.
    std::vector<Received> atList;
    for (const Received& r : received)
        if (r.window == list && r.msgId == WM_TOUCH) atList.push_back(r);
    ASSERT_EQ(atList.size(), 1u);
    EXPECT_EQ(atList[0].touch.x, 30);
    EXPECT_EQ(atList[0].touch.y, 70);
    touch(30, 170, false);
    ASSERT_EQ(notifications(list).size(), 2u);
    EXPECT_EQ(notifications(list)[1].code, 2);
    GUI_Exec();
    savePicture("widgets-list-row");
    EXPECT_EQ(panel(12, 162), LCD_IndexToPixel(bmVOICE_SELECTED.pData[2 * bmVOICE_SELECTED.XSize * 2 + 4] |
                                               (bmVOICE_SELECTED.pData[2 * bmVOICE_SELECTED.XSize * 2 + 5] << 8)));
    // The four columns start 45, 328, 490 and 675 pixels in: white text there.
    for (int column : {45, 328, 490, 675}) {
        bool white = false;
        for (int y = 160; y < 160 + bmVOICE_SELECTED.YSize && !white; ++y)
            for (int x = 10 + column; x < 10 + column + 12 && !white; ++x) white = panel(x, y) == word(GUI_WHITE);
        EXPECT_TRUE(white) << column;
    }
}

TEST_F(Widgets, FaderTouchLimitsValuesAndNotifications) {
    const long fader = VeskProgressbar_Create(100, 50, 0, 0, parent, 2300, "ATTACK", 2);
    EXPECT_EQ(WM_GetWindowSizeX(fader), bmSLIDER.XSize);
    EXPECT_EQ(WM_GetId(fader), 2300);
    // On the label area: no capture, the release says "no interaction".
    tap(150, 50 + 315);
    EXPECT_EQ(codes(), (std::vector<int>{4}));
    EXPECT_EQ(VeskProgressbar_GetPercent(fader), 0);
    received.clear();
    // At the top: (315 / 2 = 157) x 0.847 = 132, limited to 127.
    touch(150, 50, true);
    EXPECT_TRUE(WM_HasCaptured(fader));
    EXPECT_EQ(VeskProgressbar_GetPercent(fader), 127);
    touch(150, 50 + 115, true);  // (200 / 2) x 0.847 = 84
    EXPECT_EQ(VeskProgressbar_GetPercent(fader), 84);
    touch(700, 50 + 115, false);
    EXPECT_FALSE(WM_HasCaptured(fader));
    EXPECT_EQ(codes(), (std::vector<int>{5, 5, 2}));

    received.clear();
    VeskProgressbar_SetPercent(fader, 200);
    EXPECT_EQ(VeskProgressbar_GetPercent(fader), 127);
    VeskProgressbar_SetPercent(fader, 127);  // unchanged: no notification
    VeskProgressbar_SetPercent(fader, -3);
    EXPECT_EQ(VeskProgressbar_GetPercent(fader), 0);
    VeskProgressbar_SetPercentEx(fader, 40, 0);
    EXPECT_EQ(codes(), (std::vector<int>{5, 5}));
}

TEST_F(Widgets, FaderFillStepsAndCap) {
    // No value text over the fill's top, to see every step.
    const long fader = VeskProgressbar_CreateEx(100, 50, 0, 0, parent, 1, "LEVEL", "", 3,
                                                [](int, char* t, std::size_t) { *t = 0; });
    const std::uint32_t fill = panel(0, 0);  // placeholder, read below
    (void)fill;
    VeskProgressbar_SetPercentEx(fader, 126, 0);
    GUI_Exec();
    // 126 x 1.182 = 148 steps: the last at y = 312 - 2 x 147 = 18; no cap.
    EXPECT_TRUE(shows(bmSLIDERCENT, 110, 50 + 18));
    EXPECT_FALSE(shows(bmSLIDERCENT, 110, 50 + 16));
    EXPECT_FALSE(shows(bmSLIDERTOP, 110, 50 + 10));
    VeskProgressbar_SetPercentEx(fader, 127, 0);
    GUI_Exec();
    EXPECT_TRUE(shows(bmSLIDERTOP, 110, 50 + 10));
    savePicture("widgets-fader");
    // The label turns red on the mark.
    VeskProgressbar_SetCheck(fader, 1);
    GUI_Exec();
    bool red = false;
    for (int y = 50 + 320; y < 50 + 352 && !red; ++y)
        for (int x = 100; x < 200 && !red; ++x) red = panel(x, y) == word(GUI_RED);
    EXPECT_TRUE(red);
}

// The value sits inside the groove, off its frame, in both looks and with
// the longest texts the screens give; it stays legible over the fill.
TEST_F(Widgets, FaderValueSitsInsideTheGroove) {
    struct Case {
        bool volume;
        int value;
        const char* text;  // null: the number
    } const cases[] = {{false, 0, nullptr}, {false, 127, nullptr}, {false, 40, "-29.000dB"},
                       {false, 127, "7.200KHz"}, {true, 64, nullptr}, {true, 127, nullptr}};
    for (const Case& c : cases) {
        static const char* text = nullptr;
        text = c.text;
        const GUI_BITMAP& look = c.volume ? bmQS_VOLUME_BKG : bmSLIDER;
        const long fader = VeskProgressbar_CreateEx(
            100, 50, look.XSize, look.YSize, parent, 1, "LEVEL", "", 2,
            text == nullptr ? VeskValueText{nullptr}
                            : [](int, char* t, std::size_t n) { std::snprintf(t, n, "%s", text); });
        VeskProgressbar_SetPercentEx(fader, c.value, 0);
        GUI_Exec();
        // Without any text: the same fader with an empty value text, on top.
        const long bare = VeskProgressbar_CreateEx(100, 50, look.XSize, look.YSize, parent, 2, "LEVEL", "", 2,
                                                   [](int, char* t, std::size_t) { *t = 0; });
        std::vector<std::uint32_t> shown;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < look.XSize; ++x) shown.push_back(panel(100 + x, 50 + y));
        VeskProgressbar_SetPercentEx(bare, c.value, 0);
        GUI_Exec();
        int left = look.XSize, right = -1, top = 40, bottom = -1;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < look.XSize; ++x)
                if (panel(100 + x, 50 + y) != shown[static_cast<std::size_t>(y * look.XSize + x)])
                    left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        const char* what = c.text ? c.text : "number";
        ASSERT_GE(right, 0) << what << ": no value shown";
        // Inside the groove: 8 pixels in from each side and below its top edge.
        EXPECT_GT(left, 9) << what;
        EXPECT_LT(right, look.XSize - 10) << what;
        EXPECT_GT(top, 9) << what;
        // Centred.
        EXPECT_LE(std::abs((left + right) - (look.XSize - 1)), 3) << what;
        // Over the fill's top (127) the letters are dark, else white.
        bool dark = false, white = false;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) {
                dark = dark || shown[static_cast<std::size_t>(y * look.XSize + x)] == word(GUI_BLACK);
                white = white || shown[static_cast<std::size_t>(y * look.XSize + x)] == word(GUI_WHITE);
            }
        EXPECT_EQ(dark, c.value == 127) << what;
        EXPECT_EQ(white, c.value != 127) << what;
        VeskProgressbar_Delete(bare);
        VeskProgressbar_Delete(fader);
        GUI_Exec();
    }
}

TEST_F(Widgets, VolumeFaderLook) {
    const long volume = VeskProgressbar_CreateEx(2, 0, bmQS_VOLUME_BKG.XSize, bmQS_VOLUME_BKG.YSize, parent, 2902,
                                                 nullptr, "", 3, [](int, char* t, std::size_t) { *t = 0; });
    EXPECT_EQ(WM_GetWindowSizeY(volume), bmQS_VOLUME_BKG.YSize);
    touch(100, 0, true);  // (503 / 2) x 0.518 = 130, limited
    EXPECT_EQ(VeskProgressbar_GetPercent(volume), 127);
    touch(100, 0, false);
    GUI_Exec();
    EXPECT_TRUE(shows(bmQS_VOLUME_TOP, 12, 10));
    tap(100, 503);  // the label area
    EXPECT_EQ(codes().back(), 4);
}

TEST_F(Widgets, LargeSelectorCapturesFirstAndReachesItsTop) {
    const long sel = VeskProgressCombo_Create(100, 100, 0, 0, parent, WM_CF_SHOW | WM_CF_MEMDEV, 2451, "TIME");
    EXPECT_EQ(WM_GetWindowSizeX(sel), 500);
    EXPECT_EQ(WM_GetId(sel), 2451);
    VeskProgressCombo_SetRange(sel, 7, 0);  // 300 / (300 / 7) truncates to 6
    touch(100 + 250, 150, true);
    EXPECT_EQ(VeskProgressCombo_GetPercent(sel), 0);  // the first touch only captures
    EXPECT_TRUE(codes().empty());
    touch(100 + 401, 150, true);
    EXPECT_EQ(VeskProgressCombo_GetPercent(sel), 7);
    touch(100 + 50, 150, true);  // left of the track's live part
    EXPECT_EQ(VeskProgressCombo_GetPercent(sel), 0);
    touch(100 + 50, 150, false);
    EXPECT_EQ(codes(), (std::vector<int>{5, 5, 2}));
    EXPECT_FALSE(WM_HasCaptured(sel));

    received.clear();
    VeskProgressCombo_SetPercentEx(sel, 7, 0);
    VeskProgressCombo_Increase(sel);  // at the top: nothing
    EXPECT_EQ(VeskProgressCombo_GetPercent(sel), 7);
    tap(100 + 40, 100 + 60);  // the left arrow
    EXPECT_EQ(VeskProgressCombo_GetPercent(sel), 6);
    VeskProgressCombo_SetPercentEx(sel, 0, 0);
    VeskProgressCombo_Decrease(sel);
    EXPECT_EQ(VeskProgressCombo_GetPercent(sel), 0);
    EXPECT_EQ(codes(), (std::vector<int>{5}));
    VeskProgressCombo_Delete(sel);
    EXPECT_FALSE(WM_IsWindow(sel));
}

// Steps at the ends of the range, and a range lowered under the value: the
// value comes into the new range, and both arrows move it from there.
TEST_F(Widgets, SelectorStepsStayInsideTheirRange) {
    const long sel = VeskProgressCombo_Create(100, 100, 0, 0, parent, WM_CF_SHOW | WM_CF_MEMDEV, 2451, "TIME");
    VeskProgressCombo_SetRange(sel, 10, 0);
    VeskProgressCombo_SetPercentEx(sel, 9, 0);
    received.clear();
    VeskProgressCombo_Increase(sel);  // from max - 1: the top, notified
    EXPECT_EQ(VeskProgressCombo_GetPercent(sel), 10);
    EXPECT_EQ(codes(), (std::vector<int>{5}));
    VeskProgressCombo_SetRange(sel, 4, 0);  // lowered under the value
    EXPECT_EQ(VeskProgressCombo_GetPercent(sel), 4);
    const VESKPROGRESSCOMBO r = VeskGetRecord<VESKPROGRESSCOMBO>(static_cast<WM_HWIN>(sel));
    EXPECT_EQ(r.sliderPos, 300);  // the knob at the track's end
    received.clear();
    VeskProgressCombo_Decrease(sel);
    EXPECT_EQ(VeskProgressCombo_GetPercent(sel), 3);
    VeskProgressCombo_Increase(sel);
    VeskProgressCombo_Increase(sel);  // stopped at the new top
    EXPECT_EQ(VeskProgressCombo_GetPercent(sel), 4);
    EXPECT_EQ(codes(), (std::vector<int>{5, 5}));
    VeskProgressCombo_Delete(sel);
}

TEST_F(Widgets, SelectorLabelShowsTheOffsetValue) {
    const long sel = VeskProgressCombo_Create(100, 100, 0, 0, parent, WM_CF_SHOW, 2801, "TUNE");
    VeskProgressCombo_SetRange(sel, 24, -12);
    for (auto [stored, shown] : {std::pair{0, "TUNE  -12"}, {24, "TUNE  12"}, {12, "TUNE  0"}}) {
        VeskProgressCombo_SetPercentEx(sel, stored, 0);
        GUI_Exec();
        std::vector<std::uint32_t> label;
        for (int y = 100; y < 124; ++y)
            for (int x = 186; x < 514; ++x) label.push_back(panel(x, y));
        // The same text drawn by hand where the selector puts it.
        GUI_SetColor(GUI_BLACK);
        GUI_FillRect(186, 100, 513, 123);
        GUI_SetColor(GUI_WHITE);
        GUI_SetFont(&GUI_Font24B_ASCII);
        GUI_SetTextMode(GUI_TEXTMODE_TRANS);
        GUI_RECT track{186, 100, 514, 202};
        GUI_DispStringInRect(shown, &track, GUI_TA_HCENTER | GUI_TA_TOP);
        std::vector<std::uint32_t> expected;
        for (int y = 100; y < 124; ++y)
            for (int x = 186; x < 514; ++x) expected.push_back(panel(x, y));
        EXPECT_EQ(label, expected) << shown;
    }
}

TEST_F(Widgets, SmallSelectorCapturesOnlyOnItsTrack) {
    const long sel = VeskSmallProgressCombo_Create(100, 100, 0, 0, parent, WM_CF_SHOW, 2804, "FREQ");
    touch(100 + 20, 100 + 10, true);  // above the arrow, outside the track
    touch(100 + 20, 100 + 10, false);
    EXPECT_EQ(codes(), (std::vector<int>{4}));
    received.clear();
    touch(100 + 150, 100 + 50, true);
    EXPECT_TRUE(WM_HasCaptured(sel));
    touch(100 + 242, 100 + 50, true);  // right end
    EXPECT_EQ(VeskSmallProgressCombo_GetPercent(sel), 127);
    GUI_Exec();
    auto track = [&] {
        std::vector<std::uint32_t> p;
        for (int y = 132; y < 166; ++y)
            for (int x = 186; x < 428; ++x) p.push_back(panel(x, y));
        return p;
    };
    const std::vector<std::uint32_t> atTheEnd = track();
    // The last live pixel of the track puts the knob at the end too, not a
    // pixel past it.
    touch(100 + 227, 100 + 50, true);
    GUI_Exec();
    EXPECT_EQ(VeskSmallProgressCombo_GetPercent(sel), 127);
    EXPECT_TRUE(track() == atTheEnd);
    touch(100 + 242, 100 + 50, false);
    EXPECT_FALSE(WM_HasCaptured(sel));
    EXPECT_EQ(codes(), (std::vector<int>{5, 2}));
    VeskSmallProgressCombo_SetCheck(sel, 1);
    GUI_Exec();
    savePicture("widgets-small-selector");
    bool red = false;
    for (int y = 100; y < 124 && !red; ++y)
        for (int x = 100; x < 300 && !red; ++x) red = panel(x, y) == word(GUI_RED);
    EXPECT_TRUE(red);
}

TEST_F(Widgets, ThinSliderFollowsTheFinger) {
    const long slider = VeskVerSlider_Create(300, 100, 0, 0, parent, 2760);
    EXPECT_FALSE(WM_IsVisible(slider));  // the screen shows it
    WM_ShowWindow(slider);
    tap(330, 100 + 290);  // the tip box
    EXPECT_EQ(VeskVerSlider_GetPercent(slider), 0);
    received.clear();
    touch(330, 100 + 5, true);
    EXPECT_EQ(VeskVerSlider_GetPercent(slider), 127);
    touch(330, 100 + 168, true);  // (268 - 168) / 2
    EXPECT_EQ(VeskVerSlider_GetPercent(slider), 50);
    touch(330, 100 + 168, false);
    EXPECT_EQ(codes(), (std::vector<int>{5, 5, 2}));
    EXPECT_EQ(WM_GetId(slider), 2760);
    GUI_Exec();
    EXPECT_TRUE(shows(bmMENU_CUBE, 320, 100 + (127 - 50) * 2));
}

}  // namespace
