#pragma once
// A set of screen pixels kept as non-overlapping rectangles: what of a window
// may be painted once the windows above it are taken away.

#include <vector>

#include "gui/GUI.h"

namespace gui {

bool rectEmpty(const GUI_RECT& r);
GUI_RECT rectIntersection(const GUI_RECT& a, const GUI_RECT& b);  // may be empty
GUI_RECT rectUnion(const GUI_RECT& a, const GUI_RECT& b);         // bounding rectangle

class Region {
public:
    Region() = default;
    explicit Region(const GUI_RECT& r);

    bool empty() const { return rects_.empty(); }
    const std::vector<GUI_RECT>& rects() const { return rects_; }
    GUI_RECT bounds() const;
    void clear() { rects_.clear(); }
    void assign(const GUI_RECT& r);
    // Removes the pixels of r.
    void subtract(const GUI_RECT& r);

private:
    std::vector<GUI_RECT> rects_;
    std::vector<GUI_RECT> scratch_;
};

}  // namespace gui
