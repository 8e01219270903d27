#pragma once
// The kit's window manager: the window tree under the desktop, invalidation
// and painting, touch routing, capture, focus and modal windows. The WM_*
// functions are thin calls into the one instance.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "gui/Region.h"
#include "gui/Window.h"

namespace gui {

class WindowManager {
public:
    // Forgets every window and starts again with a bare desktop.
    void reset();

    Window* find(WM_HWIN h);
    WM_HWIN desktop() const { return desktop_; }
    // Every window that exists, the desktop and detached ones included.
    int count() const { return static_cast<int>(windows_.size()); }
    WM_HWIN create(int x0, int y0, int xSize, int ySize, WM_HWIN parent, unsigned flags, WM_CALLBACK* callback,
                   int extraBytes);
    // A window carrying a widget record, shown (if its flags say so) only
    // once the record is in place.
    WM_HWIN createWidget(int x0, int y0, int xSize, int ySize, WM_HWIN parent, unsigned flags,
                         WM_CALLBACK* callback, WindowKind kind, int id, std::shared_ptr<void> object);
    void destroy(WM_HWIN h);
    void send(WM_HWIN h, WM_MESSAGE& msg);

    void show(WM_HWIN h, bool visible);
    bool effectivelyVisible(const Window& w) const;
    // What of the window the screen can show: its rectangle within its
    // ancestors'; empty when it or an ancestor is hidden or detached.
    Rect visibleRect(const Window& w) const;
    void invalidate(WM_HWIN h, const Rect& screenRect);
    // Everything drawn in this screen area must be drawn again.
    void invalidateArea(const Rect& screenRect);
    void move(WM_HWIN h, int dx, int dy);
    void resize(WM_HWIN h, int xSize, int ySize);
    void attach(WM_HWIN h, WM_HWIN parent);

    void setDesktopColor(GUI_COLOR c);
    void setActive(bool active);
    bool active() const { return active_; }

    void setCapture(WM_HWIN h, bool autoRelease);
    void releaseCapture();
    WM_HWIN capture() const { return capture_; }
    void setModal(WM_HWIN h) { modal_ = h; }
    WM_HWIN setFocus(WM_HWIN h);
    WM_HWIN focus() const { return focus_; }

    void storeTouch(const GUI_PID_STATE& state);
    // Routes a stored touch state, then paints what is invalid; returns
    // whether there was anything to do.
    bool exec();

private:
    bool handleTouch();
    bool paintInvalid();
    void paint(Window& w, const Region& region);
    WM_HWIN windowAt(WM_HWIN h, int x, int y) const;
    // The windows that show on the screen, in paint order.
    void collect(WM_HWIN h, const Rect& within, std::vector<WM_HWIN>& order) const;
    void invalidateTransparentInside(const Window& w, const Rect& r);
    // Marks what of `area` each shown window of the tree under h covers.
    void invalidateTree(WM_HWIN h, const Rect& area);
    void unlink(Window& w);
    void moveTree(Window& w, int dx, int dy);

    std::unordered_map<WM_HWIN, std::unique_ptr<Window>> windows_;
    WM_HWIN next_ = 1;
    WM_HWIN desktop_ = 0;
    GUI_COLOR desktopColor_ = GUI_INVALID_COLOR;
    bool active_ = true;
    WM_HWIN capture_ = 0;
    bool captureAutoRelease_ = false;
    WM_HWIN modal_ = 0;
    WM_HWIN focus_ = 0;
    bool invalidPending_ = false;  // some window has been invalidated since the last paint

    bool touchPending_ = false;
    GUI_PID_STATE touch_{};      // the state waiting to be routed
    GUI_PID_STATE lastTouch_{};  // the last state routed
    WM_HWIN lastTarget_ = 0;     // the window that received it

    std::vector<WM_HWIN> order_;            // paint order, reused
    std::vector<Rect> clip_;                // clip rectangles of the paint, reused
    std::vector<std::uint32_t> offScreen_;  // memory-device composition, reused
};

WindowManager& windowManager();

}  // namespace gui
