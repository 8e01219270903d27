#pragma once
// The kit's own rectangles, and a set of screen pixels kept as
// non-overlapping rectangles: what of a window may be painted once the
// windows above it are taken away.

#include <vector>

#include "gui/GUI.h"

namespace gui {

// Inclusive corners, in 32 bits: a window may reach far past the panel (the
// slide of a list of thousands of presets is hundreds of thousands of pixels
// tall), beyond the 16 bits of GUI_RECT. GUI_RECT is only what the C
// interface hands in and out.
struct Rect {
    int x0, y0, x1, y1;
};

Rect toRect(const GUI_RECT& r);
// Each corner held within GUI_RECT's range.
GUI_RECT toGuiRect(const Rect& r);

bool rectEmpty(const Rect& r);
Rect rectIntersection(const Rect& a, const Rect& b);  // may be empty
Rect rectUnion(const Rect& a, const Rect& b);         // bounding rectangle
Rect rectShifted(const Rect& r, int dx, int dy);

class Region {
public:
    Region() = default;
    explicit Region(const Rect& r);

    bool empty() const { return rects_.empty(); }
    const std::vector<Rect>& rects() const { return rects_; }
    Rect bounds() const;
    void clear() { rects_.clear(); }
    void assign(const Rect& r);
    // Removes the pixels of r.
    void subtract(const Rect& r);

private:
    std::vector<Rect> rects_;
    std::vector<Rect> scratch_;
};

}  // namespace gui
