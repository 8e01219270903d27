/*
 * Adds radio behaviour to a button by handling its touches here and passing other messages to
 * DefaultRadioProc. A press only notifies the parent; the state changes on release, before the
 * parent hears of it.
 */
#include "menu/framework/VeskRadio.h"

#include <initializer_list>

namespace {

void callback(WM_MESSAGE* msg) {
    if (msg->MsgId != WM_TOUCH) {
        if (DefaultRadioProc) DefaultRadioProc(msg);
        return;
    }
    const auto* state = static_cast<const GUI_PID_STATE*>(msg->Data.p);
    if (state == nullptr) return;
    const WM_HWIN h = msg->hWin;
    if (state->Pressed) {
        WM_NotifyParent(h, VESK_NOTIFY_TOUCHED);
        return;
    }
    // Releasing a button that is already on leaves it on, yet the parent is still notified, so it
    // must cope with a repeated choice.
    if (!VeskGetButtonStatus(h)) VeskSetButtonStatus(h, 1);
    WM_NotifyParent(h, VESK_NOTIFY_RELEASED);
}

}  // namespace

// A background colour is set only for a bitmap that is null, so either look can be missing on its
// own.
void VeskRadio_SetMissingLooks(long h, const GUI_BITMAP* off, const GUI_BITMAP* on) {
    const WM_HWIN b = static_cast<WM_HWIN>(h);
    if (off == nullptr) BUTTON_SetBkColor(b, BUTTON_CI_UNPRESSED, GUI_BLACK);
    if (on == nullptr) BUTTON_SetBkColor(b, BUTTON_CI_PRESSED, GUI_GRAY);
}

long VeskRadio_Create(int x, int y, int w, int h, long parent, int id, int, const GUI_BITMAP* off,
                      const GUI_BITMAP* on) {
    const WM_HWIN b = VeskCreateButtonWidget(x, y, w, h, parent, id, off, on, DefaultRadioProc, callback);
    VeskRadio_SetMissingLooks(b, off, on);
    return b;
}

long VeskRadio_CreateEx(int x, int y, int w, int h, long parent, int id, int flags, const char* text,
                        const GUI_BITMAP* off, const GUI_BITMAP* on) {
    const long b = VeskRadio_Create(x, y, w, h, parent, id, flags, off, on);
    const WM_HWIN button = static_cast<WM_HWIN>(b);
    BUTTON_SetText(button, text);
    BUTTON_SetFont(button, &GUI_Font24_ASCII);
    // White in all three button states, so the text does not change colour with the state.
    for (unsigned look : {0u, 1u, 2u}) BUTTON_SetTextColor(button, look, GUI_WHITE);
    return b;
}

void VeskRadio_SetStatus(long h, int on) { VeskSetButtonStatus(h, on); }
int VeskRadio_GetStatus(long h) { return VeskGetButtonStatus(h); }
void VeskRadio_Delete(long h) { WM_DeleteWindow(static_cast<WM_HWIN>(h)); }
void VeskRadio_SetGoup(__VESKRADIO_GROUP) {}
