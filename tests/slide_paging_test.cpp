// Sideways moves of screens wider than the panel: a smooth move ends exactly
// at its target whatever the distance (the part that is not a whole step
// goes first), and a page turn stops at the content's edge with the border
// bits telling where more content lies.

#include <gtest/gtest.h>

#include <vector>

#include "KitFixture.h"
#include "menu/framework/SlidePaging.h"

namespace {

// Where the moving window was each time it was painted.
std::vector<int> paintedAt;
void recordPosition(WM_MESSAGE* msg) {
    if (msg->MsgId == WM_PAINT) paintedAt.push_back(WM_GetWindowOrgX(msg->hWin));
}

class SlidePaging : public KitFixture {
protected:
    SlidePaging() {
        screen = recorder(0, 0, 800, 600);
        GUI_Exec();
    }
    WM_HWIN screen = 0;
};

TEST_F(SlidePaging, ASmoothMoveEndsExactlyAtItsTarget) {
    // From x = 300; the kit paints after each whole step of 80 (the part
    // that is not a whole step went first), and a move shorter than a step
    // is painted at its end.
    struct Case {
        int dx;
        std::vector<int> painted;
    } const cases[] = {
        {0, {}},
        {37, {337}},
        {-37, {263}},
        {-79, {221}},
        {80, {380}},
        {-80, {220}},
        {161, {381, 461}},
        {175, {395, 475}},
        {-175, {205, 125}},
        {250, {390, 470, 550}},
        {-250, {210, 130, 50}},
    };
    const WM_HWIN watch = recorder(0, 0, 10, 10, screen);
    for (const Case& c : cases) {
        const WM_HWIN win = WM_CreateWindowAsChild(300, 100, 400, 100, screen, WM_CF_SHOW, recordPosition, 0);
        GUI_Exec();
        paintedAt.clear();
        Vesk_SmoothlyMoveWindow(win, watch, c.dx);
        GUI_Exec();
        EXPECT_EQ(WM_GetWindowOrgX(win), 300 + c.dx) << "dx " << c.dx;
        EXPECT_EQ(paintedAt, c.painted) << "dx " << c.dx;
        WM_DeleteWindow(win);
    }
}

TEST_F(SlidePaging, AHiddenWatchMovesWithoutPaintingOnTheWay) {
    const WM_HWIN watch = recorder(0, 0, 10, 10, screen);
    WM_HideWindow(watch);
    GUI_Exec();
    for (int dx : {-250, 250, 161, -161}) {
        const WM_HWIN win = WM_CreateWindowAsChild(200, 100, 400, 100, screen, WM_CF_SHOW, recordPosition, 0);
        GUI_Exec();
        paintedAt.clear();
        Vesk_SmoothlyMoveWindow(win, watch, dx);
        EXPECT_TRUE(paintedAt.empty()) << "dx " << dx;
        GUI_Exec();
        EXPECT_EQ(WM_GetWindowOrgX(win), 200 + dx) << "dx " << dx;
        EXPECT_EQ(paintedAt, std::vector<int>{200 + dx}) << "dx " << dx;
        WM_DeleteWindow(win);
    }
}

TEST_F(SlidePaging, APageTurnStopsAtTheContentsEdge) {
    struct Case {
        const char* what;
        int width, startX, margin;
        bool next;
        int endX;
        unsigned char bits;
    } const cases[] = {
        {"next: four whole steps", 2400, 0, 0, true, -700, 3},
        {"next: stops at the right edge", 1200, 0, 0, true, -400, 2},
        {"next: right edge within a margin", 1200, 0, 25, true, -425, 2},
        {"next: already at the right edge", 1200, -400, 0, true, -400, 2},
        {"previous: four whole steps", 2400, -1500, 0, false, -800, 3},
        {"previous: stops at the left edge", 1200, -400, 0, false, 0, 1},
        {"previous: left edge at the margin", 1200, -400, 25, false, 25, 1},
        {"previous: already at the left edge", 1200, 0, 0, false, 0, 1},
    };
    for (const Case& c : cases) {
        // The arrows live in the slide's grandparent: screen > frame > slide.
        const WM_HWIN frame = recorder(0, 0, 800, 600, screen);
        const WM_HWIN slide = recorder(c.startX, 0, c.width, 400, frame);
        GUI_Exec();
        const unsigned char bits = c.next ? SlideGoNextPage(slide, c.margin) : SlideGoPreviousPage(slide, c.margin);
        EXPECT_EQ(WM_GetWindowOrgX(slide), c.endX) << c.what;
        EXPECT_EQ(static_cast<int>(bits), static_cast<int>(c.bits)) << c.what;
        WM_DeleteWindow(frame);
    }
}

}  // namespace
