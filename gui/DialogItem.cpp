// Finding a window's descendant by its id.

#include "gui/WM.h"
#include "gui/Window.h"
#include "gui/WindowManager.h"

WM_HWIN WM_GetDialogItem(WM_HWIN parent, int id) {
    const gui::Window* w = gui::windowManager().find(parent);
    if (w == nullptr) return 0;
    // A copy: WM_GetId sends a message, which may change the tree.
    const std::vector<WM_HWIN> children = w->children;
    for (WM_HWIN c : children) {
        if (WM_GetId(c) == id) return c;
        if (const WM_HWIN found = WM_GetDialogItem(c, id)) return found;
    }
    return 0;
}
