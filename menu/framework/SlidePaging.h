#pragma once
// Paging of screens wider than the panel: their content lies in a sliding
// child window moved sideways a page (4 steps of up to 175 pixels) at a
// time, with arrows showing where more content lies.

// Border bits: 2 = more content to the left, 1 = more to the right.
unsigned char SlideGoNextPage(long slide, int margin);
unsigned char SlideGoPreviousPage(long slide, int margin);
// Also repaints, in arrowWin, the places of the left arrow (x 4) and the
// right arrow (x 765), 170 pixels below the slide's top.
unsigned char GetSlidingBordercheck(long slide, long arrowWin, int margin);
// Moves `win` sideways by dx: first the remainder of dx / 80, then 80 pixels
// at a time, letting the kit paint after each step while `watch` is visible.
void Vesk_SmoothlyMoveWindow(long win, long watch, int dx);

#include "gui/GUI.h"
#include "gui/WM.h"

// Paging by the side zones of a screen that shows a slide: a press in a zone
// takes the capture and turns a page, the held zone is framed, and arrows
// show where more content lies. One per screen, kept in its statics.
struct SidePager {
    GUI_RECT left, right;  // the zones, in the screen's coordinates
    int margin;            // the slide's edges stop this far from the panel's
    int arrowOffset;       // the arrows stand this far below the slide's top
    unsigned char SlidingBorder = 1;  // 2: more to the left, 1: more to the right
    int sidebutton = 0;               // 0 none, 1 left, 2 right zone held
    bool showArrows = true;
};
// The two zones from `top` down to y 498 at the panel's edges (40 pixels
// wide), the slide's margin and the arrows' height below the slide's top.
SidePager MakeSidePager(int top, int margin, int arrowOffset);
// The effect screens' paging.
SidePager EffectScreenPager();
// WM_TOUCH on the screen window `screen` whose slide is `slide`.
void SidePager_Touch(SidePager& pager, long screen, long slide, const GUI_PID_STATE& state);
// Draws, into the screen being painted, the held zone's frame and the arrows.
void SidePager_Paint(const SidePager& pager, long screen, long slide);

// A slide host: an indicator window at (x, y, w, h) of `parent` that clips
// its slide, a child window of slideWidth × h at its origin drawn by
// `slideCallback` (which creates the slide's controls on WM_CREATE). The
// indicator clears its background and deletes the slide with itself.
// Returns the indicator; the slide goes to *slide.
WM_HWIN CreateSlideHost(int x, int y, int w, int h, long parent, int slideWidth, WM_CALLBACK* slideCallback,
                        long* slide);
