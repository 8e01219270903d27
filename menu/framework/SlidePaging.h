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
