// Dialogue boxes built from tables of creation records.

#include "gui/GUI.h"
#include "gui/WM.h"
#include "gui/WindowManager.h"

namespace {

// The box a window belongs to: itself or its nearest ancestor made by
// GUI_CreateDialogBox.
gui::Window* dialogOf(WM_HWIN h) {
    // Starts with the window itself, so the box's own handle works as well as that of a nested
    // item. The walk ends when a parent handle finds no window.
    gui::WindowManager& wm = gui::windowManager();
    for (gui::Window* w = wm.find(h); w != nullptr; w = wm.find(w->parent))
        if (w->dialog) return w;
    return nullptr;
}

}  // namespace

WM_HWIN GUI_CreateDialogBox(const GUI_WIDGET_CREATE_INFO* table, int count, WM_CALLBACK* callback, WM_HWIN parent,
                            int x0, int y0) {
    // The first record describes the box, and the rest describe its items.
    if (table == nullptr || count < 1 || table[0].pfCreateIndirect == nullptr) return 0;
    const WM_HWIN box = table[0].pfCreateIndirect(&table[0], parent, x0, y0, callback);
    gui::Window* w = gui::windowManager().find(box);
    if (w == nullptr) return 0;
    w->dialog = true;
    // For a frame window the items go into its client area; another kind of box is its own client.
    const WM_HWIN client = WM_GetClientWindow(box);
    for (int i = 1; i < count; ++i)
        if (table[i].pfCreateIndirect != nullptr) table[i].pfCreateIndirect(&table[i], client, 0, 0, nullptr);
    WM_MESSAGE m{};
    m.MsgId = WM_INIT_DIALOG;
    // Sent after the items exist, so that the handler can look them up and fill them.
    WM_SendMessage(client, &m);
    // The box appears once it is complete.
    WM_ShowWindow(box);
    return box;
}

void GUI_EndDialog(WM_HWIN window, int result) {
    gui::Window* box = dialogOf(window);
    if (box == nullptr) return;
    // The result is stored before the deletion, because box must not be used after it.
    if (box->dialogStatus != nullptr) {
        box->dialogStatus->ReturnValue = result;
        box->dialogStatus->Done = 1;
    }
    WM_DeleteWindow(box->handle);
}

void GUI_SetDialogStatusPtr(WM_HWIN window, WM_DIALOG_STATUS* status) {
    if (gui::Window* box = dialogOf(window)) box->dialogStatus = status;
}
