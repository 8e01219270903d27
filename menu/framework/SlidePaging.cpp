/*
 * Moves a wide slide window sideways under its clipping host and works out where more content
 * lies. A touch in a side zone runs a page turn, which shifts the slide in small steps and returns
 * fresh border bits; the pager stores them and the next paint turns them into arrows. The slide is
 * expected to sit two levels below the screen, as the host builds it, because a page turn repaints
 * the arrows in the slide's grandparent. The host keeps the slide's handle in its user data for
 * its own deletion.
 */
#include "menu/framework/SlidePaging.h"

#include <algorithm>

#include "gui/GUI.h"
#include "gui/WM.h"
#include "main/MenuLoop.h"
#include "resources/MenuBitmaps.h"

namespace {

// Four full steps make 700 pixels, the panel's 800 less a margin of 50 on both sides.
constexpr int kSteps = 4, kStep = 175;

long grandparent(long slide) { return WM_GetParent(WM_GetParent(static_cast<WM_HWIN>(slide))); }

}  // namespace

unsigned char GetSlidingBordercheck(long slide, long arrowWin, int margin) {
    const WM_HWIN s = static_cast<WM_HWIN>(slide), a = static_cast<WM_HWIN>(arrowWin);
    const int left = WM_GetWindowOrgX(s), right = left + WM_GetWindowSizeX(s);
    // A slide whose left edge is at or right of the margin reports 1 without a look at its right
    // edge. Otherwise both edges count: with margin 50, a 1400 pixel slide at -300 ends at 1100,
    // beyond 750, and gives 3; at -650 it ends at 750 and gives 2.
    unsigned char bits = 1;
    if (left < margin) bits = static_cast<unsigned char>(2 | (right > 800 - margin ? 1 : 0));
    // Window origins are screen coordinates, but the invalidated rectangles must be relative to
    // the arrow window.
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
        // The clamp stops the slide at the margin: with its right edge at 1000 and a margin of 50
        // the steps are 175, 75, 0 and 0.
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

SidePager MakeSidePager(int top, int margin, int arrowOffset) {
    SidePager p{};
    p.left = GUI_RECT{0, static_cast<short>(top), 39, 498};
    p.right = GUI_RECT{760, static_cast<short>(top), 799, 498};
    p.margin = margin;
    p.arrowOffset = arrowOffset;
    return p;
}

SidePager EffectScreenPager() { return MakeSidePager(64, 50, 170); }

namespace {

bool inside(const GUI_RECT& r, int x, int y) { return x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1; }

}  // namespace

void SidePager_Touch(SidePager& pager, long screen, long slide, const GUI_PID_STATE& state) {
    const WM_HWIN h = static_cast<WM_HWIN>(screen);
    if (!state.Pressed) {
        pager.sidebutton = 0;
        WM_InvalidateRect(h, state.x < 50 ? &pager.left : &pager.right);
        return;
    }
    // One press turns one page: while the capture is held, later reports of the same touch end
    // here. It is taken before the zones are tested, so a finger that goes down in the middle and
    // slides into a zone turns nothing.
    if (WM_HasCaptured(h)) return;
    WM_SetCapture(h, 1);
    if (inside(pager.left, state.x, state.y)) {
        pager.sidebutton = 1;
        pager.SlidingBorder = SlideGoPreviousPage(slide, pager.margin);
    } else if (inside(pager.right, state.x, state.y)) {
        pager.sidebutton = 2;
        pager.SlidingBorder = SlideGoNextPage(slide, pager.margin);
    } else {
        return;
    }
    // Both zones: the arrow on the other side may come or go as well, and a
    // screen may draw its arrows elsewhere than where the page turn repaints.
    WM_InvalidateRect(h, &pager.left);
    WM_InvalidateRect(h, &pager.right);
}

void SidePager_Paint(const SidePager& pager, long screen, long slide) {
    const WM_HWIN h = static_cast<WM_HWIN>(screen);
    if (WM_HasCaptured(h) && pager.sidebutton != 0) {
        GUI_SetColor(GUI_LIGHTBLUE);
        const int pen = GUI_SetPenSize(5);
        GUI_DrawRectEx(pager.sidebutton == 1 ? &pager.left : &pager.right);
        GUI_SetPenSize(pen);
    }
    if (!pager.showArrows) return;
    const int y = WM_GetWindowOrgY(static_cast<WM_HWIN>(slide)) + pager.arrowOffset - WM_GetWindowOrgY(h);
    if (pager.SlidingBorder & 2) GUI_DrawBitmap(&bmLARROW, 4, y);
    if (pager.SlidingBorder & 1) GUI_DrawBitmap(&bmRARROW, 765, y);
}

namespace {

void indicatorCallback(WM_MESSAGE* msg) {
    switch (msg->MsgId) {
        case WM_DELETE: {
            long slide = 0;
            WM_GetUserData(msg->hWin, &slide, sizeof slide);
            if (WM_IsWindow(static_cast<WM_HWIN>(slide))) WM_DeleteWindow(static_cast<WM_HWIN>(slide));
            break;
        }
        case WM_PAINT:
            GUI_SetBkColor(GUI_BLACK);
            GUI_Clear();
            break;
        default: WM_DefaultProc(msg); break;
    }
}

}  // namespace

WM_HWIN CreateSlideHost(int x, int y, int w, int h, long parent, int slideWidth, WM_CALLBACK* slideCallback,
                        long* slide) {
    const WM_HWIN indicator = WM_CreateWindowAsChild(x, y, w, h, static_cast<WM_HWIN>(parent),
                                                     WM_CF_SHOW, indicatorCallback, sizeof(long));
    // WM_CREATE reaches slideCallback inside this call, before the handle is stored or handed out,
    // so the callback must use the message's own window.
    const long s = WM_CreateWindowAsChild(0, 0, slideWidth, h, indicator, WM_CF_SHOW, slideCallback, 0);
    WM_SetUserData(indicator, &s, sizeof s);
    if (slide != nullptr) *slide = s;
    return indicator;
}

void Vesk_SmoothlyMoveWindow(long win, long watch, int dx) {
    const WM_HWIN w = static_cast<WM_HWIN>(win);
    // The division truncates towards zero, so the remainder has the sign of dx: -200 moves -40
    // first, then twice -80.
    WM_MoveWindow(w, dx % 80, 0);
    const int steps = dx / 80 < 0 ? -(dx / 80) : dx / 80;
    for (int i = 0; i < steps; ++i) {
        WM_MoveWindow(w, dx >= 1 ? 80 : -80, 0);
        if (WM_IsVisible(static_cast<WM_HWIN>(watch))) RunFramework();
    }
}
