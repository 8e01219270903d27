/*
 * Holds what the button-based widgets share: the kit callbacks saved when a button is taken over,
 * the on/off state bit, and a pair of hooks for dragging a voice. The hooks start empty, so until
 * VeskSetVoiceDrag installs them the drag query answers false and a move does nothing.
 */
#include "menu/framework/VeskWidget.h"

WM_CALLBACK* DefaultCheckboxProc = nullptr;
WM_CALLBACK* DefaultRadioProc = nullptr;
WM_CALLBACK* DefaultItemProc = nullptr;
WM_CALLBACK* DefaultProgressbarProc = nullptr;
WM_CALLBACK* DefaultmenuProc = nullptr;

namespace {

VeskVoiceDrag voiceDrag{nullptr, nullptr};

}  // namespace

void VeskInitWidget() {
    // Creating a widget fills its pointer again, so this belongs before the first creation; later
    // it would leave existing buttons without a callback to forward to.
    DefaultCheckboxProc = DefaultRadioProc = DefaultItemProc = nullptr;
    DefaultProgressbarProc = DefaultmenuProc = nullptr;
}

void VeskSetVoiceDrag(const VeskVoiceDrag& drag) { voiceDrag = drag; }

bool VeskVoiceDragInProgress() { return voiceDrag.inProgress != nullptr && voiceDrag.inProgress(); }

void VeskVoiceDragMoveOn(int x, int y, long parent) {
    if (voiceDrag.moveOn != nullptr) voiceDrag.moveOn(x, y, parent);
}

WM_HWIN VeskCreateBitmapButton(int x, int y, long parent, int id, const GUI_BITMAP* up, const GUI_BITMAP* down) {
    const WM_HWIN b = BUTTON_CreateEx(x, y, up->XSize, up->YSize, static_cast<WM_HWIN>(parent),
                                      WM_CF_SHOW | WM_CF_MEMDEV, 0, id);
    BUTTON_SetBitmap(b, BUTTON_BI_UNPRESSED, up);
    BUTTON_SetBitmap(b, BUTTON_BI_PRESSED, down);
    BUTTON_SetFocussable(b, 0);
    return b;
}

WM_HWIN VeskCreateButtonWidget(int x, int y, int w, int h, long parent, int id, const GUI_BITMAP* off,
                               const GUI_BITMAP* on, WM_CALLBACK*& saved, WM_CALLBACK* callback) {
    const WM_HWIN b = BUTTON_CreateEx(x, y, w, h, static_cast<WM_HWIN>(parent), WM_CF_SHOW | WM_CF_MEMDEV, 0, id);
    // On failure the saved callback stays as it was, since earlier buttons of the same kind still
    // use it.
    if (b == 0) return 0;
    BUTTON_SetBitmap(b, BUTTON_BI_UNPRESSED, off);
    BUTTON_SetBitmap(b, BUTTON_BI_PRESSED, on);
    BUTTON_SetFocussable(b, 0);
    // Swapped last, so the setup calls above still run under the kit's own callback.
    saved = WM_SetCallback(b, callback);
    return b;
}

void VeskSetButtonStatus(long h, int on) {
    // Only the on/off bit: a list row keeps its focus bits.
    if (on) {
        WIDGET_OrState(static_cast<WM_HWIN>(h), VESK_STATE_ON);
    } else {
        // The kit clears the bits passed here, so the mask is not inverted.
        WIDGET_AndState(static_cast<WM_HWIN>(h), VESK_STATE_ON);
    }
}

int VeskGetButtonStatus(long h) { return (WIDGET_GetState(static_cast<WM_HWIN>(h)) & VESK_STATE_ON) ? 1 : 0; }
