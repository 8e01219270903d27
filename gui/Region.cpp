#include "gui/Region.h"

#include <algorithm>

namespace gui {

bool rectEmpty(const GUI_RECT& r) { return r.x1 < r.x0 || r.y1 < r.y0; }

GUI_RECT rectIntersection(const GUI_RECT& a, const GUI_RECT& b) {
    return GUI_RECT{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

GUI_RECT rectUnion(const GUI_RECT& a, const GUI_RECT& b) {
    if (rectEmpty(a)) return b;
    if (rectEmpty(b)) return a;
    return GUI_RECT{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

Region::Region(const GUI_RECT& r) { assign(r); }

void Region::assign(const GUI_RECT& r) {
    rects_.clear();
    if (!rectEmpty(r)) rects_.push_back(r);
}

GUI_RECT Region::bounds() const {
    GUI_RECT b{0, 0, -1, -1};
    for (const GUI_RECT& r : rects_) b = rectUnion(b, r);
    return b;
}

void Region::subtract(const GUI_RECT& cut) {
    if (rectEmpty(cut)) return;
    scratch_.clear();
    for (const GUI_RECT& r : rects_) {
        const GUI_RECT o = rectIntersection(r, cut);
        if (rectEmpty(o)) {
            scratch_.push_back(r);
            continue;
        }
        // What is left of r around the cut: bands above and below, then the
        // pieces left and right of it within the cut's rows.
        if (r.y0 < o.y0) scratch_.push_back(GUI_RECT{r.x0, r.y0, r.x1, static_cast<short>(o.y0 - 1)});
        if (o.y1 < r.y1) scratch_.push_back(GUI_RECT{r.x0, static_cast<short>(o.y1 + 1), r.x1, r.y1});
        if (r.x0 < o.x0) scratch_.push_back(GUI_RECT{r.x0, o.y0, static_cast<short>(o.x0 - 1), o.y1});
        if (o.x1 < r.x1) scratch_.push_back(GUI_RECT{static_cast<short>(o.x1 + 1), o.y0, r.x1, o.y1});
    }
    rects_.swap(scratch_);
}

}  // namespace gui
