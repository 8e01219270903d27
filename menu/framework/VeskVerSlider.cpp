/*
 * Draws a vertical slider and turns finger positions into values 0..127. The state lives in a
 * record in the window's extra bytes, so painting works on a copy and changes go through the
 * shared setter in VeskWidget.h. A touch captures the window and maps its y to a value; setting
 * that repaints the cube and tells the parent if the value changed.
 */
#include "menu/framework/VeskVerSlider.h"

#include <algorithm>
#include <cstdio>

#include "resources/MenuBitmaps.h"

namespace {

VESKVERSLIDER get(WM_HWIN h) { return VeskGetRecord<VESKVERSLIDER>(h); }
void put(WM_HWIN h, const VESKVERSLIDER& r) { VeskPutRecord(h, r); }

void paint(WM_HWIN h) {
    const VESKVERSLIDER r = get(h);
    GUI_Clear();
    GUI_DrawBitmap(&bmMENU_VLINE, 33, 0);
    // Two pixels per step: value 127 puts the cube's top at y 0, value 0 at y 254.
    GUI_DrawBitmap(&bmMENU_CUBE, 20, (127 - r.value) * 2);
    GUI_RECT tip{0, 279, 69, 299};
    GUI_SetColor(GUI_BLACK);
    GUI_FillRectEx(&tip);
    GUI_SetColor(GUI_LIGHTBLUE);
    GUI_DrawRectEx(&tip);
    char text[64];
    if (r.valueText != nullptr) {
        // Emptied first, so a callback that writes nothing leaves the tip blank.
        text[0] = '\0';
        r.valueText(r.value, text, sizeof text);
    } else {
        std::snprintf(text, sizeof text, "%d", r.value);
    }
    GUI_SetFont(&GUI_Font16_ASCII);
    GUI_DispStringInRect(text, &tip, GUI_TA_HCENTER | GUI_TA_VCENTER);
}

void touch(WM_HWIN h, const GUI_PID_STATE& s) {
    if (!s.Pressed) {
        WM_ReleaseCapture();
        WM_NotifyParent(h, VESK_NOTIFY_RELEASED);
        return;
    }
    if (!WM_HasCaptured(h)) {
        // Ignored only until the window is captured; a drag that runs down into the box sets 0.
        if (s.y > 279) return;  // the tip box
        WM_SetCapture(h, 1);
    }
    // Inverts the drawing with the finger 13 or 14 pixels below the cube's top: y 100 gives 84,
    // drawn from y 86.
    const int value = s.y < 13 ? 127 : s.y < 268 ? (268 - s.y) / 2 : 0;
    if (WM_HasCaptured(h)) VeskVerSlider_SetPercent(h, value);
}

constexpr WM_CALLBACK* callback = VeskRecordWidgetCallback<VESKVERSLIDER, paint, touch>;

}  // namespace

long VeskVerSlider_CreateEx(int x, int y, int, int, long parent, int id, VeskValueText valueText) {
    VESKVERSLIDER r{id, 0, valueText};
    // Created hidden: the screen shows it.
    const WM_HWIN h = WM_CreateWindowAsChild(x, y, 70, 300, static_cast<WM_HWIN>(parent), WM_CF_MEMDEV, callback,
                                             sizeof r);
    put(h, r);
    WM_SetId(h, id);
    return h;
}

long VeskVerSlider_Create(int x, int y, int w, int h, long parent, int id) {
    return VeskVerSlider_CreateEx(x, y, w, h, parent, id, nullptr);
}

int VeskVerSlider_GetPercent(long h) { return get(static_cast<WM_HWIN>(h)).value; }

void VeskVerSlider_SetPercentEx(long h, int value, unsigned char notify) {
    VeskSetRecordValue<VESKVERSLIDER>(h, value, notify != 0);
}

void VeskVerSlider_SetPercent(long h, int value) { VeskVerSlider_SetPercentEx(h, value, 1); }
void VeskVerSlider_Delete(long h) { WM_DeleteWindow(static_cast<WM_HWIN>(h)); }
