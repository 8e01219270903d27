#pragma once
// What the menus' own widgets share: their notification codes, the form of a
// value-text callback, the saved callbacks of the kit buttons they build on,
// and the one place where a check box hands a touch to a voice being dragged.

#include <cstddef>

#include "gui/BUTTON.h"
#include "gui/WM.h"

// Notification codes sent to a widget's parent.
enum {
    VESK_NOTIFY_TOUCHED = 1,
    VESK_NOTIFY_RELEASED = 2,
    VESK_NOTIFY_RELEASED_OUTSIDE = 4,  // released without an interaction
    VESK_NOTIFY_VALUE_CHANGED = 5,
};

// The state bit of check boxes, radio buttons and list items (the kit
// button's pressed bit: the bitmap follows it).
constexpr unsigned VESK_STATE_ON = 0x100;

// Writes the text shown for a value (a note name, a frequency ...) into
// `out`, which holds `size` bytes.
typedef void (*VeskValueText)(int value, char* out, std::size_t size);

// The previous callbacks of re-programmed kit buttons, one per kind
// (overwritten by every creation); they get every message the widget does
// not handle itself.
extern WM_CALLBACK* DefaultCheckboxProc;
extern WM_CALLBACK* DefaultRadioProc;
extern WM_CALLBACK* DefaultItemProc;
extern WM_CALLBACK* DefaultProgressbarProc;
extern WM_CALLBACK* DefaultmenuProc;

// Forgets the saved callbacks; run once when the menus are built.
void VeskInitWidget();

// A voice of the synth screen being dragged to another string: while one is,
// a touch on a check box moves the drag instead of pressing the box. The
// string-voice widget installs the two functions; without them no drag is
// ever in progress.
struct VeskVoiceDrag {
    bool (*inProgress)();
    // Moves the dragged voice to screen point (x, y) over `parent`.
    void (*moveOn)(int x, int y, long parent);
};
void VeskSetVoiceDrag(const VeskVoiceDrag& drag);
bool VeskVoiceDragInProgress();
void VeskVoiceDragMoveOn(int x, int y, long parent);

// A kit button of the size of its unpressed bitmap, showing the two looks,
// not focusable (the focus stays on the selected list row), flags 6.
WM_HWIN VeskCreateBitmapButton(int x, int y, long parent, int id, const GUI_BITMAP* up, const GUI_BITMAP* down);

// A kit button set up for the button-based widgets: flags 6 whatever the
// caller asked, bitmaps off/on, not focusable; its kit callback is saved in
// `saved` and replaced by `callback`.
WM_HWIN VeskCreateButtonWidget(int x, int y, int w, int h, long parent, int id, const GUI_BITMAP* off,
                               const GUI_BITMAP* on, WM_CALLBACK*& saved, WM_CALLBACK* callback);
// The record a widget keeps in its window's extra bytes, copied out and in.
template <class Record>
Record VeskGetRecord(WM_HWIN h) {
    Record r{};
    WM_GetUserData(h, &r, sizeof r);
    return r;
}

template <class Record>
void VeskPutRecord(WM_HWIN h, const Record& r) {
    WM_SetUserData(h, &r, sizeof r);
}

// Sets the value 0..127 of a widget whose record (with an int `value`) lives
// in the window's extra bytes: clamped, stored, repainted, and notified with
// 5 when it changed and `notify` is set.
template <class Record>
void VeskSetRecordValue(long h, int value, bool notify) {
    const WM_HWIN win = static_cast<WM_HWIN>(h);
    if (!WM_IsWindow(win)) return;
    Record r = VeskGetRecord<Record>(win);
    value = value < 0 ? 0 : value > 127 ? 127 : value;
    const bool changed = value != r.value;
    r.value = value;
    VeskPutRecord(win, r);
    WM_InvalidateWindow(win);
    if (changed && notify) WM_NotifyParent(win, VESK_NOTIFY_VALUE_CHANGED);
}

// The callback of a widget with a record (with an int `id`): paints, takes
// touches that carry a state, answers WM_GET_ID from the record; the rest
// goes to the kit.
template <class Record, void (*Paint)(WM_HWIN), void (*Touch)(WM_HWIN, const GUI_PID_STATE&)>
void VeskRecordWidgetCallback(WM_MESSAGE* msg) {
    const WM_HWIN h = msg->hWin;
    switch (msg->MsgId) {
        case WM_PAINT: Paint(h); break;
        case WM_TOUCH:
            if (msg->Data.p != nullptr) Touch(h, *static_cast<const GUI_PID_STATE*>(msg->Data.p));
            break;
        case WM_GET_ID: msg->Data.v = VeskGetRecord<Record>(h).id; break;
        default: WM_DefaultProc(msg); break;
    }
}

// On/off state of a button-based widget (bit 0x100).
void VeskSetButtonStatus(long h, int on);
int VeskGetButtonStatus(long h);
