// What the kit's widgets share: state bits, the record behind a handle and
// drawable objects.

#include "gui/WIDGET.h"

#include "gui/DrawContext.h"
#include "gui/WindowManager.h"

namespace {

// Reads the start of the widget's record as a WIDGET, so a record type must keep its WIDGET as the
// first member, as TEXT_Obj does.
WIDGET* widget(WM_HWIN h) {
    gui::Window* w = gui::windowManager().find(h);
    return w != nullptr && w->object ? static_cast<WIDGET*>(w->object.get()) : nullptr;
}

}  // namespace

unsigned WIDGET_GetState(WM_HWIN window) {
    WIDGET* w = widget(window);
    return w ? w->State : 0;
}

void WIDGET_OrState(WM_HWIN window, unsigned state) {
    WIDGET* w = widget(window);
    // Bits that are already set change nothing, so no repaint is requested.
    if (w == nullptr || (w->State | state) == w->State) return;
    w->State |= state;
    WM_InvalidateWindow(window);
}

void WIDGET_AndState(WM_HWIN window, unsigned state) {
    WIDGET* w = widget(window);
    // The argument names the bits to drop, not those to keep: state 0x11 with argument 0x01 leaves
    // 0x10.
    if (w == nullptr || (w->State & ~state) == w->State) return;
    w->State &= ~state;
    WM_InvalidateWindow(window);
}

void* GUI_ALLOC_h2p(WM_HWIN window) {
    gui::Window* w = gui::windowManager().find(window);
    return w ? w->object.get() : nullptr;
}

void GUI_DRAW__Draw(GUI_DRAW_HANDLE object, int x, int y) {
    if (object != nullptr) gui::context().drawBitmap(object->pBitmap, x, y);
}
