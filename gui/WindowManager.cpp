#include "gui/WindowManager.h"

#include <algorithm>
#include <iterator>

#include "display/LCDDriver.h"
#include "gui/DrawContext.h"
#include "gui/WIDGET.h"

namespace gui {
namespace {

constexpr Rect kScreen{0, 0, 799, 599};
constexpr Rect kNothing{0, 0, -1, -1};

bool contains(const Rect& r, int x, int y) { return x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1; }

WIDGET* widgetOf(Window& w) { return static_cast<WIDGET*>(w.object.get()); }

}  // namespace

WindowManager& windowManager() {
    static WindowManager wm;
    return wm;
}

void WindowManager::reset() {
    windows_.clear();
    desktop_ = 0;
    desktopColor_ = GUI_INVALID_COLOR;
    active_ = true;
    capture_ = modal_ = focus_ = lastTarget_ = 0;
    captureAutoRelease_ = false;
    touchPending_ = false;
    touch_ = lastTouch_ = GUI_PID_STATE{};
    desktop_ = create(0, 0, 800, 600, 0, WM_CF_SHOW, nullptr, 0);
}

Window* WindowManager::find(WM_HWIN h) {
    if (h == 0) return nullptr;
    auto it = windows_.find(h);
    return it == windows_.end() ? nullptr : it->second.get();
}

WM_HWIN WindowManager::create(int x0, int y0, int xSize, int ySize, WM_HWIN parent, unsigned flags,
                              WM_CALLBACK* callback, int extraBytes) {
    Window* p = nullptr;
    if (desktop_ != 0) {
        p = find(parent);
        if (p == nullptr) p = find(desktop_);
    }
    auto w = std::make_unique<Window>();
    const WM_HWIN h = next_++;
    w->handle = h;
    const int ox = p ? p->rect.x0 : 0, oy = p ? p->rect.y0 : 0;
    w->rect = Rect{ox + x0, oy + y0, ox + x0 + std::max(xSize, 0) - 1, oy + y0 + std::max(ySize, 0) - 1};
    w->callback = callback;
    w->visible = (flags & WM_CF_SHOW) != 0;
    w->memoryDevice = (flags & WM_CF_MEMDEV) != 0;
    w->transparent = (flags & WM_CF_HASTRANS) != 0;
    w->userData.assign(static_cast<std::size_t>(std::max(extraBytes, 0)), 0);
    if (p != nullptr) {
        w->parent = p->handle;
        p->children.push_back(h);
    }
    windows_.emplace(h, std::move(w));
    WM_MESSAGE m{};
    m.MsgId = WM_CREATE;
    send(h, m);
    if (Window* made = find(h); made && effectivelyVisible(*made)) invalidateArea(visibleRect(*made));
    return h;
}

WM_HWIN WindowManager::createWidget(int x0, int y0, int xSize, int ySize, WM_HWIN parent, unsigned flags,
                                    WM_CALLBACK* callback, WindowKind kind, int id, std::shared_ptr<void> object) {
    if (parent != 0 && find(parent) == nullptr) return 0;
    const WM_HWIN h = create(x0, y0, xSize, ySize, parent, flags & ~static_cast<unsigned>(WM_CF_SHOW), callback, 0);
    Window* w = find(h);
    if (w == nullptr) return 0;
    w->kind = kind;
    w->id = id;
    w->object = std::move(object);
    if (flags & WM_CF_SHOW) show(h, true);
    return h;
}

void WindowManager::destroy(WM_HWIN h) {
    Window* w = find(h);
    if (w == nullptr || w->deleting || h == desktop_) return;
    w->deleting = true;
    const Rect area = visibleRect(*w);
    WM_MESSAGE m{};
    m.MsgId = WM_DELETE;
    send(h, m);
    if ((w = find(h)) == nullptr) return;
    const std::vector<WM_HWIN> children = w->children;
    for (auto it = children.rbegin(); it != children.rend(); ++it) destroy(*it);
    if ((w = find(h)) == nullptr) return;
    if (capture_ == h) capture_ = 0;
    if (focus_ == h) focus_ = 0;
    if (modal_ == h) modal_ = 0;
    if (lastTarget_ == h) lastTarget_ = 0;
    unlink(*w);
    windows_.erase(h);
    invalidateArea(area);
}

void WindowManager::send(WM_HWIN h, WM_MESSAGE& msg) {
    Window* w = find(h);
    if (w == nullptr) return;
    msg.hWin = h;
    if (w->callback != nullptr) {
        w->callback(&msg);
    } else {
        WM_DefaultProc(&msg);
    }
}

void WindowManager::unlink(Window& w) {
    if (Window* p = find(w.parent)) {
        // Searched from the top: windows are mostly deleted top first (a
        // parent's children, a list's rows), so that emptying a window of
        // thousands of children does not cost thousands squared.
        auto& c = p->children;
        const auto it = std::find(c.rbegin(), c.rend(), w.handle);
        if (it != c.rend()) c.erase(std::next(it).base());
    }
    w.parent = 0;
}

bool WindowManager::effectivelyVisible(const Window& w) const { return !rectEmpty(visibleRect(w)); }

Rect WindowManager::visibleRect(const Window& w) const {
    Rect r = rectIntersection(w.rect, kScreen);
    const Window* node = &w;
    while (true) {
        if (!node->visible) return kNothing;
        if (node->handle == desktop_) return rectEmpty(r) ? kNothing : r;
        auto it = windows_.find(node->parent);
        if (node->parent == 0 || it == windows_.end()) return kNothing;  // detached
        node = it->second.get();
        r = rectIntersection(r, node->rect);
    }
}

void WindowManager::invalidate(WM_HWIN h, const Rect& screenRect) {
    Window* w = find(h);
    if (w == nullptr) return;
    const Rect r = rectIntersection(screenRect, w->rect);
    if (rectEmpty(r)) return;
    if (w->transparent) {
        // What shows through must be drawn again first.
        invalidateArea(rectIntersection(r, visibleRect(*w)));
        return;
    }
    w->invalid = rectUnion(w->invalid, r);
    invalidPending_ = true;
    // Transparent windows inside are painted over the new background again.
    invalidateTransparentInside(*w, r);
}

void WindowManager::invalidateTransparentInside(const Window& w, const Rect& r) {
    for (WM_HWIN c : w.children) {
        Window* cw = find(c);
        if (cw == nullptr || !cw->visible) continue;
        if (cw->transparent) {
            const Rect o = rectIntersection(r, visibleRect(*cw));
            if (!rectEmpty(o)) {
                cw->invalid = rectUnion(cw->invalid, o);
                invalidPending_ = true;
            }
        }
        invalidateTransparentInside(*cw, r);
    }
}

void WindowManager::invalidateArea(const Rect& screenRect) {
    invalidateTree(desktop_, rectIntersection(screenRect, kScreen));
}

void WindowManager::invalidateTree(WM_HWIN h, const Rect& area) {
    Window* w = find(h);
    if (w == nullptr || !w->visible) return;
    const Rect r = rectIntersection(w->rect, area);
    // What shows of its children lies within it: where it misses the area,
    // so do they, and a hidden screen's windows are passed over with it.
    if (rectEmpty(r)) return;
    w->invalid = rectUnion(w->invalid, r);
    invalidPending_ = true;
    for (WM_HWIN c : w->children) invalidateTree(c, r);
}

void WindowManager::show(WM_HWIN h, bool visible) {
    Window* w = find(h);
    if (w == nullptr || w->visible == visible || h == desktop_) return;
    if (visible) {
        w->visible = true;
        invalidateArea(visibleRect(*w));
    } else {
        const Rect area = visibleRect(*w);
        w->visible = false;
        invalidateArea(area);
    }
}

void WindowManager::moveTree(Window& w, int dx, int dy) {
    w.rect = rectShifted(w.rect, dx, dy);
    if (!rectEmpty(w.invalid)) w.invalid = rectShifted(w.invalid, dx, dy);
    for (WM_HWIN c : w.children)
        if (Window* cw = find(c)) moveTree(*cw, dx, dy);
}

void WindowManager::move(WM_HWIN h, int dx, int dy) {
    Window* w = find(h);
    if (w == nullptr || h == desktop_ || (dx == 0 && dy == 0)) return;
    const Rect before = visibleRect(*w);
    moveTree(*w, dx, dy);
    invalidateArea(before);
    invalidateArea(visibleRect(*w));
}

void WindowManager::resize(WM_HWIN h, int xSize, int ySize) {
    Window* w = find(h);
    if (w == nullptr || h == desktop_) return;
    const Rect before = visibleRect(*w);
    w->rect.x1 = w->rect.x0 + std::max(xSize, 0) - 1;
    w->rect.y1 = w->rect.y0 + std::max(ySize, 0) - 1;
    invalidateArea(before);
    invalidateArea(visibleRect(*w));
}

void WindowManager::attach(WM_HWIN h, WM_HWIN parent) {
    Window* w = find(h);
    if (w == nullptr || h == desktop_) return;
    // A window cannot become its own descendant.
    for (Window* p = find(parent); p != nullptr; p = find(p->parent))
        if (p->handle == h) return;
    const Rect before = visibleRect(*w);
    unlink(*w);
    if (Window* p = find(parent)) {
        w->parent = parent;
        p->children.push_back(h);
    }
    invalidateArea(before);
    invalidateArea(visibleRect(*w));
}

void WindowManager::setDesktopColor(GUI_COLOR c) {
    desktopColor_ = c;
    invalidate(desktop_, kScreen);
}

void WindowManager::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    // Others (the play surface) may have drawn on the panel meanwhile.
    if (active_) invalidateArea(kScreen);
}

void WindowManager::setCapture(WM_HWIN h, bool autoRelease) {
    if (find(h) == nullptr) return;
    if (capture_ != 0 && capture_ != h) releaseCapture();
    capture_ = h;
    captureAutoRelease_ = autoRelease;
}

void WindowManager::releaseCapture() {
    const WM_HWIN had = capture_;
    if (had == 0) return;
    capture_ = 0;
    WM_MESSAGE m{};
    m.MsgId = WM_CAPTURE_RELEASED;
    send(had, m);
}

WM_HWIN WindowManager::setFocus(WM_HWIN h) {
    const WM_HWIN old = focus_;
    if (h == old || (h != 0 && find(h) == nullptr)) return old;
    focus_ = h;
    for (WM_HWIN changed : {old, h}) {
        Window* w = find(changed);
        if (w == nullptr || w->object == nullptr) continue;
        WIDGET* widget = widgetOf(*w);
        if (changed == h) {
            widget->State |= WIDGET_STATE_FOCUS;
        } else {
            widget->State &= ~static_cast<unsigned>(WIDGET_STATE_FOCUS);
        }
        invalidate(changed, w->rect);
    }
    return old;
}

void WindowManager::storeTouch(const GUI_PID_STATE& state) {
    touch_ = state;
    touch_.Pressed = state.Pressed ? 1 : 0;
    touchPending_ = true;
}

WM_HWIN WindowManager::windowAt(WM_HWIN h, int x, int y) const {
    auto it = windows_.find(h);
    if (it == windows_.end()) return 0;
    const Window& w = *it->second;
    if (!w.visible || !contains(w.rect, x, y)) return 0;
    for (auto c = w.children.rbegin(); c != w.children.rend(); ++c)
        if (WM_HWIN found = windowAt(*c, x, y)) return found;
    return w.enabled ? h : 0;
}

bool WindowManager::handleTouch() {
    if (!touchPending_) return false;
    touchPending_ = false;
    const GUI_PID_STATE s = touch_;
    if (s.x == lastTouch_.x && s.y == lastTouch_.y && s.Pressed == lastTouch_.Pressed) return false;
    if (!s.Pressed && !lastTouch_.Pressed) {
        // A released pointer that moved is no touch: nothing is released
        // twice (a dialogue's loop and the menu loop each hand over their
        // own last position).
        lastTouch_ = s;
        return false;
    }
    WM_HWIN target = capture_;
    if (target == 0) {
        if (Window* m = find(modal_); m != nullptr && effectivelyVisible(*m)) {
            // A modal window takes every touch; inside it, its children get
            // theirs as usual.
            target = windowAt(modal_, s.x, s.y);
            if (target == 0) target = modal_;
        } else {
            target = windowAt(desktop_, s.x, s.y);
        }
    }
    const WM_HWIN previous = lastTarget_;
    const bool wasPressed = lastTouch_.Pressed != 0;
    lastTouch_ = s;
    lastTarget_ = target;
    if (wasPressed && previous != 0 && previous != target && find(previous) != nullptr) {
        // The finger has left the window that had it.
        WM_MESSAGE m{};
        m.MsgId = WM_TOUCH;
        m.Data.p = nullptr;
        send(previous, m);
    }
    if (Window* t = find(target)) {
        GUI_PID_STATE relative{s.x - t->rect.x0, s.y - t->rect.y0, s.Pressed};
        WM_MESSAGE m{};
        m.MsgId = WM_TOUCH;
        m.Data.p = &relative;
        send(target, m);
    }
    if (!s.Pressed && capture_ != 0 && captureAutoRelease_) releaseCapture();
    return true;
}

void WindowManager::collect(WM_HWIN h, const Rect& within, std::vector<WM_HWIN>& order) const {
    auto it = windows_.find(h);
    if (it == windows_.end() || !it->second->visible) return;
    // A window wholly off the screen, or outside its parent, is skipped
    // with its children, which lie within it: a long list's rows out of
    // view cost no more than this test.
    const Rect shown = rectIntersection(it->second->rect, within);
    if (rectEmpty(shown)) return;
    order.push_back(h);
    for (WM_HWIN c : it->second->children) collect(c, shown, order);
}

bool WindowManager::paintInvalid() {
    // Most passes of the menu loop find nothing to paint; they need not
    // walk the tree (thousands of rows with a long preset list) to learn it.
    if (!active_ || !invalidPending_) return false;
    invalidPending_ = false;
    order_.clear();
    collect(desktop_, kScreen, order_);
    bool painted = false;
    Region region;
    for (WM_HWIN h : order_) {
        Window* w = find(h);
        if (w == nullptr || rectEmpty(w->invalid)) continue;
        const Rect vis = visibleRect(*w);
        region.assign(rectIntersection(w->invalid, vis));
        w->invalid = kNothing;
        if (region.empty()) continue;
        // Take away what lies on top: its own children, and the windows
        // above it and above each of its ancestors.
        for (WM_HWIN c : w->children)
            if (Window* cw = find(c); cw != nullptr && cw->visible && !cw->transparent)
                region.subtract(rectIntersection(cw->rect, vis));
        for (Window* node = w; node->handle != desktop_;) {
            Window* p = find(node->parent);
            if (p == nullptr) break;
            auto self = std::find(p->children.begin(), p->children.end(), node->handle);
            for (auto it = self == p->children.end() ? self : self + 1; it != p->children.end(); ++it)
                if (Window* s = find(*it); s != nullptr && s->visible && !s->transparent &&
                                           !rectEmpty(rectIntersection(s->rect, vis)))
                    region.subtract(visibleRect(*s));
            node = p;
        }
        if (region.empty()) continue;
        paint(*w, region);
        painted = true;
    }
    return painted;
}

void WindowManager::paint(Window& w, const Region& region) {
    const WM_HWIN h = w.handle;
    clip_ = region.rects();
    const Rect b = region.bounds();
    const int bw = b.x1 - b.x0 + 1, bh = b.y1 - b.y0 + 1;
    const bool memoryDevice = w.memoryDevice;  // the callback may delete the window
    if (memoryDevice) {
        // Compose off-screen over what the panel shows now, then copy the
        // result in one go: the panel never shows a half-drawn window.
        // The buffer only grows: a resize would zero every word it adds,
        // which the read or the window's own paint sets anyway.
        if (offScreen_.size() < static_cast<std::size_t>(bw) * bh) offScreen_.resize(static_cast<std::size_t>(bw) * bh);
        if (w.paintsEveryPixel == nullptr || !w.paintsEveryPixel(h))
            for (int y = 0; y < bh; ++y) LCD_L0_ReadPixelWords(b.x0, b.y0 + y, bw, &offScreen_[y * bw]);
        LCD_L0_BeginOffScreen(offScreen_.data(), b.x0, b.y0, b.x1, b.y1);
    }
    DrawContext& dc = context();
    // Every paint starts from the same settings, whatever the window painted
    // before it left set, and leaves the caller's settings as they were.
    const DrawContext::Settings callers = dc.settings();
    dc.defaultSettings();
    dc.beginWindow(w.rect.x0, w.rect.y0, w.rect.x1 - w.rect.x0 + 1, w.rect.y1 - w.rect.y0 + 1, &clip_);
    if (h == desktop_ && desktopColor_ != GUI_INVALID_COLOR) {
        const GUI_COLOR saved = dc.bkColor();
        dc.setBkColor(desktopColor_);
        dc.clear();
        dc.setBkColor(saved);
    }
    // The part to paint in the window's coordinates, as the C interface
    // hands rectangles over.
    GUI_RECT area = toGuiRect(rectShifted(b, -w.rect.x0, -w.rect.y0));
    WM_MESSAGE m{};
    m.MsgId = WM_PAINT;
    m.Data.p = &area;
    send(h, m);
    dc.endWindow();
    dc.restore(callers);
    if (memoryDevice) {
        LCD_L0_EndOffScreen();
        for (const Rect& r : clip_)
            for (int y = r.y0; y <= r.y1; ++y)
                LCD_L0_WritePixelWords(r.x0, y, r.x1 - r.x0 + 1, &offScreen_[(y - b.y0) * bw + (r.x0 - b.x0)]);
    }
}

bool WindowManager::exec() {
    bool work = handleTouch();
    // Painting can invalidate again (a window that changes what it shows
    // while painting); a few rounds settle it.
    for (int round = 0; round < 4 && paintInvalid(); ++round) work = true;
    return work;
}

}  // namespace gui
