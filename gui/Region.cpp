/*
 * Computes which pixels stay paintable by cutting rectangles out of rectangles. A Region starts
 * from at most one rectangle, and each subtract replaces every stored piece by what the cut leaves
 * of it, collected in scratch_ and then swapped in. Empty rectangles, whose far corner lies before
 * the near one, are never stored.
 */
#include "gui/Region.h"

#include <algorithm>

namespace gui {

Rect toRect(const GUI_RECT& r) { return Rect{r.x0, r.y0, r.x1, r.y1}; }

GUI_RECT toGuiRect(const Rect& r) {
    auto clamp = [](int v) { return static_cast<short>(std::clamp(v, -32768, 32767)); };
    return GUI_RECT{clamp(r.x0), clamp(r.y0), clamp(r.x1), clamp(r.y1)};
}

bool rectEmpty(const Rect& r) { return r.x1 < r.x0 || r.y1 < r.y0; }

Rect rectIntersection(const Rect& a, const Rect& b) {
    return Rect{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

Rect rectUnion(const Rect& a, const Rect& b) {
    if (rectEmpty(a)) return b;
    if (rectEmpty(b)) return a;
    return Rect{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

Rect rectShifted(const Rect& r, int dx, int dy) { return Rect{r.x0 + dx, r.y0 + dy, r.x1 + dx, r.y1 + dy}; }

Region::Region(const Rect& r) { assign(r); }

void Region::assign(const Rect& r) {
    rects_.clear();
    if (!rectEmpty(r)) rects_.push_back(r);
}

Rect Region::bounds() const {
    // Starting from an empty rectangle makes rectUnion return the first piece unchanged instead of
    // stretching it to the origin.
    Rect b{0, 0, -1, -1};
    for (const Rect& r : rects_) b = rectUnion(b, r);
    return b;
}

void Region::subtract(const Rect& cut) {
    if (rectEmpty(cut)) return;
    scratch_.clear();
    for (const Rect& r : rects_) {
        // Taking {3,3,5,5} from {0,0,9,9} leaves {0,0,9,2}, {0,6,9,9}, {0,3,2,5} and {6,3,9,5}: 91
        // pixels, none of them twice.
        const Rect o = rectIntersection(r, cut);
        if (rectEmpty(o)) {
            scratch_.push_back(r);
            continue;
        }
        // What is left of r around the cut: bands above and below, then the
        // pieces left and right of it within the cut's rows.
        if (r.y0 < o.y0) scratch_.push_back(Rect{r.x0, r.y0, r.x1, o.y0 - 1});
        if (o.y1 < r.y1) scratch_.push_back(Rect{r.x0, o.y1 + 1, r.x1, r.y1});
        if (r.x0 < o.x0) scratch_.push_back(Rect{r.x0, o.y0, o.x0 - 1, o.y1});
        if (o.x1 < r.x1) scratch_.push_back(Rect{o.x1 + 1, o.y0, r.x1, o.y1});
    }
    rects_.swap(scratch_);
}

}  // namespace gui
