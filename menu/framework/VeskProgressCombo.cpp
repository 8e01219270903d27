/*
 * Implements a value selector with a label, a draggable knob and two arrow buttons, in a large and
 * a small form. Each window carries a record that the functions copy out, change and write back. A
 * drag, an arrow release or a setter puts a new value and knob position into it, repaints and,
 * unless silenced, tells the parent when the value changed. The form is not kept in the record: it
 * comes from the callback's template argument or from the public function called, so a selector
 * must be used through the functions of its own form.
 */
#include "menu/framework/VeskProgressCombo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "resources/MenuBitmaps.h"

namespace {

// The geometry and looks of one selector kind.
struct Kind {
    int width, height;
    VESKRECT16 whole, left, right, track;
    int trackLength;  // range of sliderPos
    int margin;       // dead pixels at each end of the track
    const GUI_BITMAP *leftUp, *leftDown, *rightUp, *rightDown, *centre, *knob;
    int knobY;
    bool small;
};

const Kind& large() {
    // The numbers belong together: the track is 414 - 86 = 328 pixels wide, which is its length of
    // 300 plus a margin of 14 at both ends.
    static const Kind k{500, 102, {0, 0, 500, 102}, {0, 32, 86, 102}, {414, 32, 500, 102}, {86, 0, 414, 102},
                        300, 14, &bmMC_CHLA_UN, &bmMC_CHLA_SE, &bmMC_CHRA_UN, &bmMC_CHRA_SE,
                        &bmMC_CHANNEL_CENTRE, &bmMC_CHANNEL_SLIDER, 41, false};
    return k;
}

const Kind& small() {
    static const Kind k{328, 66, {0, 0, 328, 66}, {0, 32, 86, 66}, {242, 32, 328, 66}, {86, 32, 242, 66},
                        125, 15, &bmCP_LEFTARROW_UN, &bmCP_LEFTARROW_SE, &bmCP_RIGHTARROW_UN, &bmCP_RIGHTARROW_SE,
                        &bmCP_CENTRE, &bmCP_SMALLSLIDER, 39, true};
    return k;
}

// Must equal track.x0 of both kinds; drawing and touch both count from it.
constexpr int kTrackX = 86;

VESKPROGRESSCOMBO get(WM_HWIN h) { return VeskGetRecord<VESKPROGRESSCOMBO>(h); }
// get returns a copy, so a change to it is lost unless put writes it back.
void put(WM_HWIN h, const VESKPROGRESSCOMBO& r) { VeskPutRecord(h, r); }

bool inside(const VESKRECT16& r, int x, int y) { return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1; }

void paint(WM_HWIN h, const Kind& k) {
    const VESKPROGRESSCOMBO r = get(h);
    GUI_Clear();
    GUI_DrawBitmap(k.centre, kTrackX, 32);
    // The knob's bitmap is placed without the margin that a touch subtracts, so while a drag is on
    // the live part of the large track its left edge is 14 pixels left of the finger.
    GUI_DrawBitmap(k.knob, kTrackX + r.sliderPos, k.knobY);
    const GUI_FONT* font = GUI_SetFont(&GUI_Font24B_ASCII);
    const int mode = GUI_SetTextMode(GUI_TEXTMODE_TRANS);
    char text[96];
    if (r.valueText != nullptr) {
        text[0] = '\0';
        r.valueText(r.value, text, sizeof text);
    } else {
        std::snprintf(text, sizeof text, "%s  %d", r.label, r.value + r.displayOffset);
    }
    if (k.small) {
        GUI_SetColor(r.checked ? GUI_RED : GUI_WHITE);
        GUI_RECT whole{r.rectWhole.x0, r.rectWhole.y0, r.rectWhole.x1, r.rectWhole.y1};
        GUI_DispStringInRect(text, &whole, GUI_TA_LEFT | GUI_TA_TOP);
    } else {
        GUI_SetColor(GUI_WHITE);
        GUI_RECT track{r.rectTrack.x0, r.rectTrack.y0, r.rectTrack.x1, r.rectTrack.y1};
        GUI_DispStringInRect(text, &track, GUI_TA_HCENTER | GUI_TA_TOP);
    }
    GUI_SetFont(font);
    GUI_SetTextMode(mode);
}

void setValue(WM_HWIN h, const Kind& k, int value, bool notify) {
    if (!WM_IsWindow(h)) return;
    VESKPROGRESSCOMBO r = get(h);
    value = std::clamp(value, 0, r.maxValue);
    const bool changed = value != r.value;
    r.value = value;
    // On the large form with maximum 127 a unit is about 2.36 pixels, so value 64 puts the knob at
    // 151. The minimum holds back a float result that would pass the track's end.
    r.sliderPos = std::min(static_cast<int>(value * r.pixelsPerUnit), k.trackLength);
    put(h, r);
    WM_InvalidateWindow(h);
    // The record is stored before the parent hears of it, so a handler that reads the value gets
    // the new one.
    if (changed && notify) WM_NotifyParent(h, VESK_NOTIFY_VALUE_CHANGED);
}

void step(WM_HWIN h, const Kind& k, int by) {
    const VESKPROGRESSCOMBO r = get(h);
    // A value left outside the range (by a lowered maximum) comes back in.
    const int next = std::clamp(r.value + by, 0, r.maxValue);
    if (next == r.value) return;  // the limit stopped the step
    setValue(h, k, next, true);
}

void touch(WM_HWIN h, const Kind& k, const GUI_PID_STATE& s) {
    if (!s.Pressed) {
        // The large form takes an auto-releasing capture, so nothing is left to undo. The small
        // one must release its own by hand, and a release without capture means the track never
        // took hold of the touch.
        if (!k.small) {
            WM_NotifyParent(h, VESK_NOTIFY_RELEASED);
        } else if (WM_HasCaptured(h)) {
            WM_ReleaseCapture();
            WM_NotifyParent(h, VESK_NOTIFY_RELEASED);
        } else {
            WM_NotifyParent(h, VESK_NOTIFY_RELEASED_OUTSIDE);
        }
        return;
    }
    VESKPROGRESSCOMBO r = get(h);
    if (!WM_HasCaptured(h)) {
        // The first touch only takes the capture; the knob follows from the
        // next report on.
        if (!k.small) {
            WM_SetCapture(h, 1);
        } else if (inside(r.rectTrack, s.x, s.y)) {
            WM_SetCapture(h, 0);
        }
        return;
    }
    // The knob's place on the track's live part, from x0 + margin on; past
    // either end it stays at that end. (The small track's live part, up to
    // x1 - margin, is one pixel longer than its length: its last pixel is
    // the end too, not a pixel past it.)
    const int pos = std::clamp(s.x - kTrackX - k.margin, 0, k.trackLength);
    const int old = r.value;
    const int computed = static_cast<int>(pos / r.pixelsPerUnit);
    // The knob stays with the finger instead of jumping to the value's own place: x 250 on the
    // large form gives 150 and, at maximum 127, value 63, which setValue would draw at 148.
    r.sliderPos = pos;
    // The end is mapped to the maximum directly, because the truncated division could come out one
    // short.
    r.value = pos == k.trackLength ? r.maxValue : std::clamp(computed, 0, r.maxValue);
    put(h, r);
    WM_InvalidateWindow(h);
    if (old != r.value) WM_NotifyParent(h, VESK_NOTIFY_VALUE_CHANGED);
}

// The kind as a template argument gives both forms their own callback, so the window manager's
// plain function pointer is enough to tell them apart.
template <const Kind& (*kind)()>
void callback(WM_MESSAGE* msg) {
    const WM_HWIN h = msg->hWin;
    switch (msg->MsgId) {
        case WM_PAINT: paint(h, kind()); break;
        case WM_TOUCH:
            if (msg->Data.p != nullptr) touch(h, kind(), *static_cast<const GUI_PID_STATE*>(msg->Data.p));
            break;
        case WM_GET_ID: msg->Data.v = get(h).id; break;
        case WM_NOTIFY_PARENT:
            if (msg->Data.v == VESK_NOTIFY_RELEASED) {
                const int id = WM_GetId(msg->hWinSrc);
                if (id == VESK_COMBO_LEFT_ID) step(h, kind(), -1);
                if (id == VESK_COMBO_RIGHT_ID) step(h, kind(), +1);
            }
            break;
        default: WM_DefaultProc(msg); break;
    }
}

long create(const Kind& k, WM_CALLBACK* cb, int x, int y, long parent, int flags, int id, const char* label,
            VeskValueText valueText) {
    // Zeroed, so the selector starts at value 0 with no offset or mark, and the label keeps its
    // closing zero even when strncpy copies its full count.
    VESKPROGRESSCOMBO r{};
    r.id = id;
    r.maxValue = 127;
    r.pixelsPerUnit = static_cast<float>(k.trackLength) / 127.0f;
    r.valueText = valueText;
    r.rectWhole = k.whole;
    r.rectLeft = k.left;
    r.rectRight = k.right;
    r.rectTrack = k.track;
    if (label != nullptr) std::strncpy(r.label, label, sizeof r.label - 1);
    const WM_HWIN h = WM_CreateWindowAsChild(x, y, k.width, k.height, static_cast<WM_HWIN>(parent),
                                             static_cast<unsigned>(flags), cb, sizeof r);
    if (h == 0) return 0;
    WM_SetId(h, id);
    // The arrow bitmaps are the size of their rectangles.
    r.leftButton = VeskCreateBitmapButton(k.left.x0, k.left.y0, h, VESK_COMBO_LEFT_ID, k.leftUp, k.leftDown);
    r.rightButton = VeskCreateBitmapButton(k.right.x0, k.right.y0, h, VESK_COMBO_RIGHT_ID, k.rightUp, k.rightDown);
    // Stored last, when both button handles are known; destroy depends on them.
    put(h, r);
    return h;
}

void setRange(long h, const Kind& k, int max, int offset) {
    const WM_HWIN win = static_cast<WM_HWIN>(h);
    // The maximum is a divisor in the scale below, so 0 or less leaves the old range in place.
    if (!WM_IsWindow(win) || max <= 0) return;
    VESKPROGRESSCOMBO r = get(win);
    r.maxValue = max;
    r.pixelsPerUnit = static_cast<float>(k.trackLength) / static_cast<float>(max);
    r.displayOffset = offset;
    // The value stays inside the new range, the knob with it; the caller
    // chose the range, so no notification.
    const int value = std::clamp(r.value, 0, max);
    // On the large form at value 127, a new maximum of 100 gives 3 pixels a unit, value 100 and
    // the knob at 300.
    const int sliderPos = std::min(static_cast<int>(value * r.pixelsPerUnit), k.trackLength);
    if (value != r.value || sliderPos != r.sliderPos) WM_InvalidateWindow(win);
    r.value = value;
    r.sliderPos = sliderPos;
    put(win, r);
}

void destroy(long h) {
    const WM_HWIN win = static_cast<WM_HWIN>(h);
    if (!WM_IsWindow(win)) return;
    // The copy is taken first, since the record goes with the window.
    const VESKPROGRESSCOMBO r = get(win);
    WM_DeleteWindow(static_cast<WM_HWIN>(r.leftButton));
    WM_DeleteWindow(static_cast<WM_HWIN>(r.rightButton));
    WM_DeleteWindow(win);
}

void setCheck(long h, int checked, bool small) {
    const WM_HWIN win = static_cast<WM_HWIN>(h);
    if (!WM_IsWindow(win)) return;
    VESKPROGRESSCOMBO r = get(win);
    r.checked = checked;
    put(win, r);
    if (small) {
        WM_InvalidateWindow(win);
    } else {
        // The large selector does not show the mark; it repaints where a
        // fader's label would be.
        const GUI_RECT labels{0, 315, 100, 366};
        WM_InvalidateRect(win, &labels);
    }
}

}  // namespace

// The width and height arguments are ignored; the kind fixes the size.
long VeskProgressCombo_CreateEx(int x, int y, int, int, long parent, int flags, int id, const char* label,
                                VeskValueText valueText) {
    return create(large(), callback<large>, x, y, parent, flags, id, label, valueText);
}
long VeskProgressCombo_Create(int x, int y, int w, int h, long parent, int flags, int id, const char* label) {
    return VeskProgressCombo_CreateEx(x, y, w, h, parent, flags, id, label, nullptr);
}
void VeskProgressCombo_SetRange(long h, int max, int offset) { setRange(h, large(), max, offset); }
// Despite the name this is the value in units of the range: with a maximum of 10 the far end reads
// 10.
int VeskProgressCombo_GetPercent(long h) { return get(static_cast<WM_HWIN>(h)).value; }
void VeskProgressCombo_SetPercent(long h, int value) { setValue(static_cast<WM_HWIN>(h), large(), value, true); }
// With notify 0 a program can fill the selector without the parent taking it for a user's change.
void VeskProgressCombo_SetPercentEx(long h, int value, unsigned char notify) {
    setValue(static_cast<WM_HWIN>(h), large(), value, notify != 0);
}
void VeskProgressCombo_Increase(long h) { step(static_cast<WM_HWIN>(h), large(), +1); }
void VeskProgressCombo_Decrease(long h) { step(static_cast<WM_HWIN>(h), large(), -1); }
void VeskProgressCombo_SetText(long h, char* label) {
    const WM_HWIN win = static_cast<WM_HWIN>(h);
    if (!WM_IsWindow(win)) return;
    VESKPROGRESSCOMBO r = get(win);
    std::memset(r.label, 0, sizeof r.label);
    if (label != nullptr) std::strncpy(r.label, label, sizeof r.label - 1);
    put(win, r);
    WM_InvalidateWindow(win);
}
void VeskProgressCombo_SetCheck(long h, int checked) { setCheck(h, checked, false); }
void VeskProgressCombo_Delete(long h) { destroy(h); }

long VeskSmallProgressCombo_CreateEx(int x, int y, int, int, long parent, int flags, int id, const char* label,
                                     VeskValueText valueText) {
    return create(small(), callback<small>, x, y, parent, flags, id, label, valueText);
}
long VeskSmallProgressCombo_Create(int x, int y, int w, int h, long parent, int flags, int id, const char* label) {
    return VeskSmallProgressCombo_CreateEx(x, y, w, h, parent, flags, id, label, nullptr);
}
// The form matters here: the large function would give a maximum of 100 three pixels a unit
// instead of 1.25 and send the knob far past the small track.
void VeskSmallProgressCombo_SetRange(long h, int max, int offset) { setRange(h, small(), max, offset); }
int VeskSmallProgressCombo_GetPercent(long h) { return get(static_cast<WM_HWIN>(h)).value; }
void VeskSmallProgressCombo_SetPercent(long h, int value) { setValue(static_cast<WM_HWIN>(h), small(), value, true); }
void VeskSmallProgressCombo_SetPercentEx(long h, int value, unsigned char notify) {
    setValue(static_cast<WM_HWIN>(h), small(), value, notify != 0);
}
void VeskSmallProgressCombo_Increase(long h) { step(static_cast<WM_HWIN>(h), small(), +1); }
void VeskSmallProgressCombo_Decrease(long h) { step(static_cast<WM_HWIN>(h), small(), -1); }
void VeskSmallProgressCombo_SetCheck(long h, int checked) { setCheck(h, checked, true); }
void VeskSmallProgressCombo_Delete(long h) { destroy(h); }
