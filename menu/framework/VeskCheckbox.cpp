#include "menu/framework/VeskCheckbox.h"

namespace {

void callback(WM_MESSAGE* msg) {
    if (msg->MsgId != WM_TOUCH) {
        if (DefaultCheckboxProc) DefaultCheckboxProc(msg);
        return;
    }
    // The kit's own press handling is left out: the bitmap follows bit
    // 0x100 alone.
    const auto* state = static_cast<const GUI_PID_STATE*>(msg->Data.p);
    if (state == nullptr) return;
    const WM_HWIN h = msg->hWin;
    if (state->Pressed) {
        if (VeskVoiceDragInProgress()) {
            // A voice carried over the box goes on moving with the finger.
            const WM_HWIN parent = WM_GetParent(h);
            VeskVoiceDragMoveOn(state->x + WM_GetWindowOrgX(h), state->y + WM_GetWindowOrgY(h), parent);
            return;
        }
        WM_NotifyParent(h, VESK_NOTIFY_TOUCHED);
        return;
    }
    VeskSetButtonStatus(h, !VeskGetButtonStatus(h));
    WM_NotifyParent(h, VESK_NOTIFY_RELEASED);
}

}  // namespace

long VeskCheckbox_Create(int x, int y, int w, int h, long parent, int id, int, const GUI_BITMAP* off,
                         const GUI_BITMAP* on) {
    return VeskCreateButtonWidget(x, y, w, h, parent, id, off, on, DefaultCheckboxProc, callback);
}

void VeskCheckbox_SetStatus(long h, int on) { VeskSetButtonStatus(h, on); }
int VeskCheckbox_GetStatus(long h) { return VeskGetButtonStatus(h); }
void VeskCheckbox_Delete(long h) { WM_DeleteWindow(static_cast<WM_HWIN>(h)); }
