#include "menu/framework/SlidePaging.h"

#include <algorithm>

#include "gui/WM.h"
#include "main/Tirnel.h"
#include "resources/MenuBitmaps.h"

namespace {

constexpr int kSteps = 4, kStep = 175;

long grandparent(long slide) { return WM_GetParent(WM_GetParent(static_cast<WM_HWIN>(slide))); }

}  // namespace

unsigned char GetSlidingBordercheck(long slide, long arrowWin, int margin) {
    const WM_HWIN s = static_cast<WM_HWIN>(slide), a = static_cast<WM_HWIN>(arrowWin);
    const int left = WM_GetWindowOrgX(s), right = left + WM_GetWindowSizeX(s);
    unsigned char bits = 1;
    if (left < margin) bits = static_cast<unsigned char>(2 | (right > 800 - margin ? 1 : 0));
    const int y = WM_GetWindowOrgY(s) + 170 - WM_GetWindowOrgY(a);
    const int ax = WM_GetWindowOrgX(a);
    const GUI_RECT leftArrow{static_cast<short>(4 - ax), static_cast<short>(y),
                             static_cast<short>(4 - ax + bmLARROW.XSize - 1), static_cast<short>(y + bmLARROW.YSize - 1)};
    const GUI_RECT rightArrow{static_cast<short>(765 - ax), static_cast<short>(y),
                              static_cast<short>(765 - ax + bmRARROW.XSize - 1),
                              static_cast<short>(y + bmRARROW.YSize - 1)};
    WM_InvalidateRect(a, &leftArrow);
    WM_InvalidateRect(a, &rightArrow);
    return bits;
}

unsigned char SlideGoNextPage(long slide, int margin) {
    const WM_HWIN s = static_cast<WM_HWIN>(slide);
    for (int i = 0; i < kSteps; ++i) {
        const int right = WM_GetWindowOrgX(s) + WM_GetWindowSizeX(s);
        const int dx = std::clamp(right - (800 - margin), 0, kStep);
        WM_MoveWindow(s, -dx, 0);
        GUI_Delay(10);
    }
    return GetSlidingBordercheck(slide, grandparent(slide), margin);
}

unsigned char SlideGoPreviousPage(long slide, int margin) {
    const WM_HWIN s = static_cast<WM_HWIN>(slide);
    for (int i = 0; i < kSteps; ++i) {
        const int dx = std::clamp(margin - WM_GetWindowOrgX(s), 0, kStep);
        WM_MoveWindow(s, dx, 0);
        GUI_Delay(10);
    }
    return GetSlidingBordercheck(slide, grandparent(slide), margin);
}

void Vesk_SmoothlyMoveWindow(long win, long watch, int dx) {
    const WM_HWIN w = static_cast<WM_HWIN>(win);
    WM_MoveWindow(w, dx % 80, 0);
    const int steps = dx / 80 < 0 ? -(dx / 80) : dx / 80;
    for (int i = 0; i < steps; ++i) {
        WM_MoveWindow(w, dx >= 1 ? 80 : -80, 0);
        if (WM_IsVisible(static_cast<WM_HWIN>(watch))) RunFramework();
    }
}
