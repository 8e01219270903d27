/*
 * Draws a vertical fader and turns a finger's height on its groove into a value. The state of one
 * fader lives in a record in the window's extra bytes, which the functions copy out, change and
 * write back. A touch sets the value through VeskProgressbar_SetPercent, the same notifying call
 * that screens can use, and painting takes value and labels from the stored record. The look is
 * settled at creation and from then on picks bitmaps, touch limit and scale factors.
 */
#include "menu/framework/VeskProgressbar.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "menu/framework/WidgetGeometry.h"
#include "resources/MenuBitmaps.h"

namespace {

// How a groove position becomes a value, per look (where a finger stops
// counting is the look's touch limit).
constexpr float kFactorNormal = 0.847f, kFactorVolume = 0.518f;

const FaderLook& lookOf(const VESKPROGRESSBAR& r) { return r.volumeLook ? kFaderVolume : kFaderNormal; }

// Returns a copy; a change to it reaches the window only through put().
VESKPROGRESSBAR get(WM_HWIN h) { return VeskGetRecord<VESKPROGRESSBAR>(h); }
void put(WM_HWIN h, const VESKPROGRESSBAR& r) { VeskPutRecord(h, r); }

// Keeps at most 15 characters and stays terminated, because the array is zeroed first and the copy
// stops short of the last byte. Null gives an empty line, which paint() takes as no second label.
void copyLine(char (&to)[16], const char* from) {
    std::memset(to, 0, sizeof to);
    if (from != nullptr) std::strncpy(to, from, sizeof to - 1);
}

void paint(WM_HWIN h) {
    const VESKPROGRESSBAR r = get(h);
    GUI_DrawBitmap(r.volumeLook ? &bmQS_VOLUME_BKG : &bmSLIDER, 0, 0);
    GUI_SetTextMode(GUI_TEXTMODE_TRANS);
    // The middle size, every effect screen's, is one that every fader label
    // fits whole ("Sampling", "RELEASE"): labels of one kind, one size.
    static const GUI_FONT* const fonts[] = {&GUI_Font8_ASCII, &GUI_Font16B_ASCII, &GUI_Font18B_ASCII,
                                            &GUI_Font32B_ASCII};
    static const int lineY[] = {332, 328, 327, 320};
    static const int spacing[] = {4, 8, 10, 10};
    // Indexes three tables, so a font number outside 0..3 is brought to the nearest end.
    const int font = std::clamp(r.labelFont, 0, 3);
    GUI_SetFont(fonts[font]);
    GUI_SetColor(r.labelColour == 1 ? GUI_RED : r.labelColour == 2 ? GUI_GRAY : GUI_WHITE);
    const int centre = WM_GetWindowSizeX(h) / 2;
    // Two lines straddle the single-line position: font 1 puts them at 328 - 8 = 320 and 328 + 8 =
    // 336.
    if (r.line2[0] != '\0') {
        GUI_DispStringHCenterAt(r.line1, centre, lineY[font] - spacing[font]);
        GUI_DispStringHCenterAt(r.line2, centre, lineY[font] + spacing[font]);
    } else {
        GUI_DispStringHCenterAt(r.line1, centre, r.volumeLook ? 533 : lineY[font]);
    }
    // The fill: one step per two pixels from the bottom of the groove, and
    // the cap only at the top value.
    const FaderLook& look = lookOf(r);
    // These scales undo the factors in touch(). A finger 200 pixels above the normal limit gives
    // raw 100, value 84 and then 99 steps, so the fill ends close to the finger.
    const int count = r.volumeLook ? static_cast<int>(r.value * 1.941) : static_cast<int>(r.value * 1.182);
    const GUI_BITMAP* step = r.volumeLook ? &bmQS_VOLUME_FILL : &bmSLIDERCENT;
    const int bottom = look.fillBottom;
    for (int i = 0; i < count; ++i) GUI_DrawBitmap(step, kFaderFillX, bottom - kFaderFillStepHeight * i);
    if (count == look.fullSteps)
        GUI_DrawBitmap(r.volumeLook ? &bmQS_VOLUME_TOP : &bmSLIDERTOP, kFaderFillX, kFaderCapY);
    // The value, centred at the top inside the groove (not on its frame):
    // white on the empty groove, dark where the fill has reached it.
    char text[64] = "";
    if (r.valueText != nullptr)
        r.valueText(r.value, text, sizeof text);
    else
        std::snprintf(text, sizeof text, "%03d", r.value);
    GUI_SetFont(&GUI_Font16_ASCII);
    // Top edge of the highest step; with no steps it lies below the groove's bottom, which keeps
    // the text white.
    const int fillTop = count > 0 ? bottom - kFaderFillStepHeight * (count - 1) : bottom + kFaderFillStepHeight;
    GUI_SetColor(fillTop < kFaderValueY + GUI_GetFontDistY() ? GUI_BLACK : GUI_WHITE);
    GUI_DispStringHCenterAt(text, WM_GetWindowSizeX(h) / 2, kFaderValueY);
}

void touch(WM_HWIN h, const GUI_PID_STATE& s) {
    const VESKPROGRESSBAR r = get(h);
    const int limit = lookOf(r).touchLimit;
    const float factor = r.volumeLook ? kFactorVolume : kFactorNormal;
    if (!s.Pressed) {
        // Holding the capture means the press began on the groove, so this counts as a release of
        // the fader wherever the finger now is.
        if (WM_HasCaptured(h)) {
            WM_ReleaseCapture();
            WM_NotifyParent(h, VESK_NOTIFY_RELEASED);
        } else {
            WM_NotifyParent(h, VESK_NOTIFY_RELEASED_OUTSIDE);
        }
        return;
    }
    // The limit matters only for the first press. Once captured, a finger sliding down into the
    // label area keeps the drag and sets 0.
    if (!WM_HasCaptured(h)) {
        if (s.y >= limit) return;  // the label area
        WM_SetCapture(h, 0);
    }
    const int raw = s.y < limit ? (limit - s.y) / 2 : 0;
    VeskProgressbar_SetPercent(h, static_cast<int>(raw * factor));
}

constexpr WM_CALLBACK* callback = VeskRecordWidgetCallback<VESKPROGRESSBAR, paint, touch>;

}  // namespace

long VeskProgressbar_CreateEx(int x, int y, int w, int h, long parent, int id, const char* line1, const char* line2,
                              int labelFont, VeskValueText valueText) {
    // Both sizes must match the volume bitmap to get that look; any other size gives the normal
    // one. The window takes the bitmap's size, not w and h.
    const bool volume = w == bmQS_VOLUME_BKG.XSize && h == bmQS_VOLUME_BKG.YSize;
    const GUI_BITMAP& look = volume ? bmQS_VOLUME_BKG : bmSLIDER;
    VESKPROGRESSBAR r{};
    r.id = id;
    r.labelFont = labelFont;
    r.valueText = valueText;
    copyLine(r.line1, line1);
    copyLine(r.line2, line2);
    r.volumeLook = volume;
    const WM_HWIN win = WM_CreateWindowAsChild(x, y, look.XSize, look.YSize, static_cast<WM_HWIN>(parent),
                                               WM_CF_SHOW | WM_CF_MEMDEV, callback, sizeof r);
    put(win, r);
    WM_SetId(win, id);
    return win;
}

long VeskProgressbar_Create(int x, int y, int w, int h, long parent, int id, const char* line1, int labelFont) {
    (void)w, (void)h;
    return VeskProgressbar_CreateEx(x, y, 0, 0, parent, id, line1, "", labelFont, nullptr);
}

int VeskProgressbar_GetPercent(long h) { return get(static_cast<WM_HWIN>(h)).value; }

void VeskProgressbar_SetPercentEx(long h, int value, unsigned char notify) {
    VeskSetRecordValue<VESKPROGRESSBAR>(h, value, notify != 0);
}

void VeskProgressbar_SetPercent(long h, int value) { VeskProgressbar_SetPercentEx(h, value, 1); }

void VeskProgressbar_SetCheck(long h, int colour) {
    const WM_HWIN win = static_cast<WM_HWIN>(h);
    if (!WM_IsWindow(win)) return;
    VESKPROGRESSBAR r = get(win);
    r.labelColour = colour;
    put(win, r);
    // Covers just the labels under the normal groove, so a colour change leaves the fill alone.
    const GUI_RECT labels{0, kFaderNormal.touchLimit, 100, 366};
    WM_InvalidateRect(win, &labels);
}

void VeskProgressbar_Delete(long h) { WM_DeleteWindow(static_cast<WM_HWIN>(h)); }
