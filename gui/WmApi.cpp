// The window manager's C interface over the one WindowManager.

#include <algorithm>
#include <cstring>

#include "gui/DrawContext.h"
#include "gui/WIDGET.h"
#include "gui/WindowManager.h"

using gui::Window;
using gui::windowManager;

namespace {

// Turns the C calls into calls on the single window manager, looking a handle up afresh each time,
// so that no pointer outlives the call that found it. A handle of zero or of a deleted window
// finds nothing, and the functions then do nothing or return zero or null. Window rectangles are
// held in screen coordinates with inclusive edges, so sizes and window-relative rectangles are
// converted here. Changes to a window only mark areas invalid; drawing waits for the manager's
// exec(), whereas messages are delivered before the sending call returns.
Window* find(WM_HWIN h) { return windowManager().find(h); }

}  // namespace

WM_HWIN WM_CreateWindow(int x0, int y0, int xSize, int ySize, unsigned flags, WM_CALLBACK* callback,
                        int extraBytes) {
    return windowManager().create(x0, y0, xSize, ySize, windowManager().desktop(), flags, callback, extraBytes);
}

WM_HWIN WM_CreateWindowAsChild(int x0, int y0, int xSize, int ySize, WM_HWIN parent, unsigned flags,
                               WM_CALLBACK* callback, int extraBytes) {
    if (parent == 0) parent = windowManager().desktop();
    // create() would put a window with an unknown parent on the desktop; this test makes a stale
    // handle fail with 0 instead.
    if (find(parent) == nullptr) return 0;
    return windowManager().create(x0, y0, xSize, ySize, parent, flags, callback, extraBytes);
}

void WM_DeleteWindow(WM_HWIN window) { windowManager().destroy(window); }

int WM_GetNumWindows(void) { return windowManager().count(); }

// The new callback gets no WM_CREATE, since create() has already sent it. A null callback is
// allowed: send() then uses WM_DefaultProc.
WM_CALLBACK* WM_SetCallback(WM_HWIN window, WM_CALLBACK* callback) {
    Window* w = find(window);
    if (w == nullptr) return nullptr;
    WM_CALLBACK* previous = w->callback;
    w->callback = callback;
    windowManager().invalidate(window, w->rect);
    return previous;
}

WM_CALLBACK* WM_GetCallback(WM_HWIN window) {
    Window* w = find(window);
    return w ? w->callback : nullptr;
}

void WM_DefaultProc(WM_MESSAGE* msg) {
    if (msg == nullptr) return;
    Window* w = find(msg->hWin);
    if (w == nullptr) return;
    switch (msg->MsgId) {
        case WM_GET_ID: msg->Data.v = w->id; break;
        // send() overwrites hWin at each step up, so afterwards the message names the last window
        // reached, not the one that first got the key. The climb ends at a window without a
        // parent.
        case WM_KEY:
            // Keys nobody handles go up to the parent.
            if (w->parent != 0) WM_SendMessage(w->parent, msg);
            break;
        default: break;
    }
}

int WM_IsWindow(WM_HWIN window) { return find(window) != nullptr; }
WM_HWIN WM_GetDesktopWindow(void) { return windowManager().desktop(); }
void WM_SetDesktopColor(GUI_COLOR colour) { windowManager().setDesktopColor(colour); }

WM_HWIN WM_GetParent(WM_HWIN window) {
    Window* w = find(window);
    return w ? w->parent : 0;
}

void WM_AttachWindow(WM_HWIN window, WM_HWIN parent) { windowManager().attach(window, parent); }
// Parent 0 matches no window, so attach() only unlinks. The window keeps its handle and children
// and still counts, but has no visible area until attached again.
void WM_DetachWindow(WM_HWIN window) { windowManager().attach(window, 0); }

void WM_ShowWindow(WM_HWIN window) { windowManager().show(window, true); }
void WM_HideWindow(WM_HWIN window) { windowManager().show(window, false); }

// Reads the window's own flag only: a shown child of a hidden parent still gives 1.
int WM_IsVisible(WM_HWIN window) {
    Window* w = find(window);
    return w != nullptr && w->visible;
}

void WM_InvalidateWindow(WM_HWIN window) {
    if (Window* w = find(window)) windowManager().invalidate(window, w->rect);
}

void WM_InvalidateRect(WM_HWIN window, const GUI_RECT* rect) {
    Window* w = find(window);
    if (w == nullptr) return;
    if (rect == nullptr) {
        windowManager().invalidate(window, w->rect);
        return;
    }
    // For a window at (100, 50), the rectangle 0,0..9,9 becomes 100,50..109,59; invalidate() then
    // cuts it to the window.
    windowManager().invalidate(window, gui::rectShifted(gui::toRect(*rect), w->rect.x0, w->rect.y0));
}

const GUI_RECT* WM_SetUserClipRect(const GUI_RECT* rect) { return gui::context().setUserClip(rect); }

void WM_Activate(void) { windowManager().setActive(true); }
// Stops painting only: touches are still routed and invalid areas still gather. Activating again
// invalidates the whole screen.
void WM_Deactivate(void) { windowManager().setActive(false); }

void WM_MoveWindow(WM_HWIN window, int dx, int dy) { windowManager().move(window, dx, dy); }

void WM_MoveTo(WM_HWIN window, int x, int y) {
    // x and y are screen coordinates, not relative to the parent. A window at x 100 sent to 120
    // moves by 20, and its children move with it.
    if (Window* w = find(window)) windowManager().move(window, x - w->rect.x0, y - w->rect.y0);
}

void WM_SetWindowPos(WM_HWIN window, int x, int y, int xSize, int ySize) {
    WM_MoveTo(window, x, y);
    WM_SetSize(window, xSize, ySize);
}

void WM_SetSize(WM_HWIN window, int xSize, int ySize) { windowManager().resize(window, xSize, ySize); }

int WM_GetWindowOrgX(WM_HWIN window) {
    Window* w = find(window);
    return w ? w->rect.x0 : 0;
}

int WM_GetWindowOrgY(WM_HWIN window) {
    Window* w = find(window);
    return w ? w->rect.y0 : 0;
}

int WM_GetWindowSizeX(WM_HWIN window) {
    Window* w = find(window);
    // Edges are inclusive: 100 to 149 is 50 wide, and an empty window has x1 = x0 - 1, giving 0.
    return w ? w->rect.x1 - w->rect.x0 + 1 : 0;
}

int WM_GetWindowSizeY(WM_HWIN window) {
    Window* w = find(window);
    return w ? w->rect.y1 - w->rect.y0 + 1 : 0;
}

void WM_GetWindowRectEx(WM_HWIN window, GUI_RECT* rect) {
    Window* w = find(window);
    if (w != nullptr && rect != nullptr) *rect = gui::toGuiRect(w->rect);
}

void WM_GetClientRectEx(WM_HWIN window, GUI_RECT* rect) {
    Window* w = find(window);
    if (w == nullptr || rect == nullptr) return;
    *rect = gui::toGuiRect(gui::Rect{0, 0, w->rect.x1 - w->rect.x0, w->rect.y1 - w->rect.y0});
}

void WM_EnableWindow(WM_HWIN window) {
    if (Window* w = find(window); w != nullptr && !w->enabled) {
        w->enabled = true;
        windowManager().invalidate(window, w->rect);
    }
}

// Touches pass over a disabled window to what lies beneath it or to its parent, but its enabled
// children still receive theirs.
void WM_DisableWindow(WM_HWIN window) {
    if (Window* w = find(window); w != nullptr && w->enabled) {
        w->enabled = false;
        windowManager().invalidate(window, w->rect);
    }
}

int WM__IsEnabled(WM_HWIN window) {
    Window* w = find(window);
    return w != nullptr && w->enabled;
}

void WM_MakeModal(WM_HWIN window) {
    // A zero or unknown handle leaves the present modal window in place; destroying that window
    // ends its modality.
    if (find(window) != nullptr) windowManager().setModal(window);
}

WM_HWIN WM_SetFocus(WM_HWIN window) { return windowManager().setFocus(window); }
WM_HWIN WM_GetFocussedWindow(void) { return windowManager().focus(); }
void WM_SetCapture(WM_HWIN window, int autoRelease) { windowManager().setCapture(window, autoRelease != 0); }
void WM_ReleaseCapture(void) { windowManager().releaseCapture(); }
// capture() is 0 when nothing is captured, so without the first test handle 0 would count as the
// holder.
int WM_HasCaptured(WM_HWIN window) { return window != 0 && windowManager().capture() == window; }

int WM_GetId(WM_HWIN window) {
    if (find(window) == nullptr) return 0;
    WM_MESSAGE m{};
    m.MsgId = WM_GET_ID;
    // The id is asked for by message, so a callback may answer with its own; this 0 is the result
    // if it leaves the value alone.
    m.Data.v = 0;
    windowManager().send(window, m);
    return m.Data.v;
}

void WM_SetId(WM_HWIN window, int id) {
    if (Window* w = find(window)) {
        w->id = id;
        // The widget record holds its own copy of the id, which must stay in step with the
        // window's.
        if (w->object) static_cast<WIDGET*>(w->object.get())->Id = id;
    }
}

int WM_GetUserData(WM_HWIN window, void* dest, int size) {
    Window* w = find(window);
    if (w == nullptr || dest == nullptr || size <= 0) return 0;
    // The store keeps the size given as extraBytes at creation: asking for 16 bytes of a 4-byte
    // store copies 4 and returns 4.
    const int n = std::min(size, static_cast<int>(w->userData.size()));
    if (n > 0) std::memcpy(dest, w->userData.data(), static_cast<std::size_t>(n));
    return n;
}

int WM_SetUserData(WM_HWIN window, const void* src, int size) {
    Window* w = find(window);
    if (w == nullptr || src == nullptr || size <= 0) return 0;
    const int n = std::min(size, static_cast<int>(w->userData.size()));
    if (n > 0) std::memcpy(w->userData.data(), src, static_cast<std::size_t>(n));
    return n;
}

void WM_SendMessage(WM_HWIN window, WM_MESSAGE* msg) {
    if (msg != nullptr) windowManager().send(window, *msg);
}

void WM_SendToParent(WM_HWIN child, WM_MESSAGE* msg) {
    Window* w = find(child);
    if (w == nullptr || msg == nullptr) return;
    msg->hWinSrc = child;
    // send() sets hWin to the parent, so hWinSrc is what identifies the child. Without a parent
    // the message is dropped.
    windowManager().send(w->parent, *msg);
}

void WM_NotifyParent(WM_HWIN child, int code) {
    Window* w = find(child);
    if (w == nullptr) return;
    WM_MESSAGE m{};
    m.MsgId = WM_NOTIFY_PARENT;
    m.hWinSrc = child;
    m.Data.v = code;
    // The parent's callback may delete the child, so w must not be used after this call.
    windowManager().send(w->parent, m);
}
