/*
 * Runs one shared pop-up menu that is created hidden, attached to a screen when needed and
 * detached again on closing. While open it holds the touch capture, so releases outside it arrive
 * here too and close it. Row states, range ends and the inverse flag are globals, while the source
 * window, the chosen id and the value formatters sit in the window's record. A choice is stored
 * before the parent is notified, and the getters read it by sending messages to the menu window.
 * Opening resets the states, so the results of one choice must be read before the next pop-up.
 */
#include "menu/framework/VeskSetcontrolmenu.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "gui/TEXT.h"
#include "main/MenuLoop.h"
#include "resources/MenuBitmaps.h"

// A row's "inverse" box is wide enough for its label in GUI_Font16_ASCII.
VESKCTLITEM CtlItems[11] = {
    {"none", {1, 51, 398, 98}, {10, 61, 74, 88}, 0, 0},
    {"touch x", {1, 101, 398, 148}, {10, 111, 74, 138}, 0, 0},
    {"touch y", {1, 151, 398, 198}, {10, 161, 74, 188}, 0, 0},
    {"drag x", {1, 201, 398, 248}, {10, 211, 74, 238}, 0, 0},
    {"drag y", {1, 251, 398, 298}, {10, 261, 74, 288}, 0, 0},
    {"ball x", {1, 301, 398, 348}, {10, 311, 74, 338}, 0, 0},
    {"ball y", {1, 351, 398, 398}, {10, 361, 74, 388}, 0, 0},
    // The row's word is drawn without its spaces, between the inverse box
    // and the range boxes (see paint).
    {"variation                   ", {1, 401, 398, 448}, {10, 411, 74, 438}, 0, 0},
    {"NONE", {0, 0, 0, 0}, {0, 0, 0, 0}, 0, 0},
    {"min", {180, 410, 280, 440}, {180, 400, 280, 450}, 0, 0},
    {"max", {290, 410, 390, 440}, {290, 400, 390, 450}, 0, 0},
};

// One flag for the whole menu: toggling it on one row holds for whichever row is chosen
// afterwards.
int __VESKCTLMENU::inverse = 0;

namespace {

// Positions in CtlItems; subtracting kMin turns a range box into an index of hCtlMenuItems, 9 to 0
// and 10 to 1.
constexpr int kMin = 9, kMax = 10, kVariation = 7;
// A tap this far right of a row's inverse box still toggles it.
constexpr int kInverseSlack = 10;
// Touch zones of the two vertical sliders. They lie over the rows above "variation" and count only
// while their range box is selected.
constexpr std::int16_t VarMin[4] = {200, 100, 231, 380};
constexpr std::int16_t VarMax[4] = {310, 100, 341, 380};

// The menu window's record.
struct MenuRecord {
    long sourceWindow;
    int chosenId;
    VeskValueText minText;
    VeskValueText maxText;
};

WM_HWIN hVeskSetControlMenu = 0;
WM_HWIN hCtlMenuItems[2] = {0, 0};  // "min:" and "max:" texts
// True from a press on a visible slider until the release, so the drag goes on when the finger
// leaves the zone.
bool Captured = false;

// Gives a copy; changes have to be written back with WM_SetUserData.
MenuRecord record(WM_HWIN h) {
    MenuRecord r{};
    WM_GetUserData(h, &r, sizeof r);
    return r;
}

// All four edges belong to the rectangle.
bool inside(const std::int16_t (&r)[4], int x, int y) { return x >= r[0] && x <= r[2] && y >= r[1] && y <= r[3]; }

GUI_RECT rectOf(const std::int16_t (&r)[4]) { return GUI_RECT{r[0], r[1], r[2], r[3]}; }

// Rewrites one range label from its stored value, so it must run after the value or the formatter
// has changed. Without a formatter, 64 in the left box reads "min:64".
void writeRangeText(WM_HWIN menu, int box) {
    const MenuRecord r = record(menu);
    const VeskValueText f = box == kMin ? r.minText : r.maxText;
    char value[48] = "";
    char text[64];
    if (f != nullptr) {
        f(CtlItems[box].value, value, sizeof value);
        std::snprintf(text, sizeof text, "%s:%s", CtlItems[box].text, value);
    } else {
        std::snprintf(text, sizeof text, "%s:%d", CtlItems[box].text, CtlItems[box].value);
    }
    // A value text too wide for its 100-pixel box with the "min:" or "max:"
    // before it (a frequency, a level in dB) shows alone: the left box is
    // the minimum, the right one the maximum. Only what still does not fit
    // takes the small font, rather than being cut at both ends.
    const GUI_FONT* previous = GUI_SetFont(&GUI_Font16_ASCII);
    const char* shown = text;
    if (GUI_GetStringDistX(shown) > 100 && f != nullptr) shown = value;
    const bool fits = GUI_GetStringDistX(shown) <= 100;
    GUI_SetFont(previous);
    TEXT_SetFont(hCtlMenuItems[box - kMin], fits ? &GUI_Font16_ASCII : &GUI_Font8_ASCII);
    TEXT_SetText(hCtlMenuItems[box - kMin], shown);
}

void colourRangeTexts(GUI_COLOR min, GUI_COLOR max) {
    TEXT_SetTextColor(hCtlMenuItems[0], min);
    TEXT_SetTextColor(hCtlMenuItems[1], max);
}

// Selects one range box and deselects the other, so at most one slider is shown. The labels are
// separate text windows, hence their colours are set here and not in paint().
void selectBox(int box) {
    CtlItems[kMin].state = box == kMin;
    CtlItems[kMax].state = box == kMax;
    colourRangeTexts(box == kMin ? GUI_LIGHTBLUE : GUI_WHITE, box == kMax ? GUI_LIGHTBLUE : GUI_WHITE);
}

void paint(WM_HWIN h) {
    GUI_SetBkColor(GUI_GRAY);
    GUI_Clear();
    // The row backgrounds go first because the texts, boxes and sliders are drawn over them.
    for (int row = 0; row <= kVariation; ++row) {
        const VESKCTLITEM& item = CtlItems[row];
        if (item.state == 1) {
            GUI_DrawBitmap(&bmMENU_SE, item.rect[0], item.rect[1]);
        } else if (item.state == 2) {
            GUI_DrawBitmap(&bmMENU_LD, item.rect[0], item.rect[1]);
        } else {
            GUI_SetColor(GUI_BLACK);
            GUI_FillRect(item.rect[0], item.rect[1], item.rect[2], item.rect[3]);
        }
    }
    GUI_DrawBitmap(&bmMENU_TL, 1, 1);
    const int mode = GUI_SetTextMode(GUI_TEXTMODE_TRANS);
    GUI_SetColor(GUI_WHITE);
    GUI_SetFont(&GUI_Font32B_ASCII);
    GUI_DispStringHCenterAt("SET CONTROL", WM_GetWindowSizeX(h) / 2, 9);
    GUI_SetFont(&GUI_Font32_ASCII);
    for (int row = 0; row < kVariation; ++row) {
        GUI_RECT r = rectOf(CtlItems[row].rect);
        GUI_DispStringInRect(CtlItems[row].text, &r, GUI_TA_HCENTER | GUI_TA_VCENTER);
    }
    // "variation" shares its row with the inverse box and the range boxes:
    // it stands in the room between the box's toggle zone and "min", in a
    // size that fits there, so that the box never covers it and a tap on
    // it chooses the row.
    const VESKCTLITEM& variationRow = CtlItems[kVariation];
    // With the table's numbers the room runs from 74 + 10 + 1 = 85 to 180 - 1 = 179.
    GUI_RECT room{static_cast<short>(variationRow.inverseRect[2] + kInverseSlack + 1), variationRow.rect[1],
                  static_cast<short>(CtlItems[kMin].inverseRect[0] - 1), variationRow.rect[3]};
    std::string word = variationRow.text;
    // Cuts the trailing spaces; for a text of spaces alone the search gives npos, and npos + 1
    // wraps to 0, which erases it all.
    word.erase(word.find_last_not_of(' ') + 1);
    GUI_SetFont(&GUI_Font18B_ASCII);
    GUI_DispStringInRect(word.c_str(), &room, GUI_TA_HCENTER | GUI_TA_VCENTER);
    GUI_SetFont(&GUI_Font16_ASCII);
    // Starts at 1 because "none" offers no inversion.
    for (int row = 1; row <= kVariation; ++row) {
        if (CtlItems[row].state == 0) continue;
        GUI_RECT r = rectOf(CtlItems[row].inverseRect);
        GUI_SetColor(__VESKCTLMENU::inverse ? GUI_YELLOW : GUI_GRAY);
        GUI_DrawRectEx(&r);
        GUI_DispStringInRect("inverse", &r, GUI_TA_HCENTER | GUI_TA_VCENTER);
    }
    GUI_SetColor(GUI_LIGHTBLUE);
    if (CtlItems[kMin].state) {
        GUI_RECT r = rectOf(CtlItems[kMin].rect);
        GUI_DrawRectEx(&r);
        GUI_DrawBitmap(&bmMENU_VLINE, 213, 100);
        // Two pixels per unit with the top at 127: value 127 puts the cube at y 100, 64 at 226 and
        // 0 at 354.
        GUI_DrawBitmap(&bmMENU_CUBE, 200, 100 + 2 * (127 - CtlItems[kMin].value));
    }
    if (CtlItems[kMax].state) {
        GUI_RECT r = rectOf(CtlItems[kMax].rect);
        GUI_DrawRectEx(&r);
        GUI_DrawBitmap(&bmMENU_VLINE, 323, 100);
        GUI_DrawBitmap(&bmMENU_CUBE, 310, 100 + 2 * (127 - CtlItems[kMax].value));
    }
    GUI_SetTextMode(mode);
}

// Sets the selected range end from the finger's height, two pixels per unit: y 112 and above give
// 127, y 240 gives (368 - 240) / 2 = 64, and 368 and below give 0. Callers make sure that a box is
// selected.
void dragRange(WM_HWIN h, int y) {
    const int box = CtlItems[kMin].state ? kMin : kMax;
    const int value = y < 113 ? 127 : y < 368 ? (368 - y) / 2 : 0;
    CtlItems[box].value = value;
    writeRangeText(h, box);
    // Keeps min <= max by moving the other end along: with 40..60, dragging min to 80 makes the
    // range 80..80.
    if (CtlItems[kMax].value < CtlItems[kMin].value) {
        // The other end follows.
        const int other = box == kMin ? kMax : kMin;
        CtlItems[other].value = value;
        writeRangeText(h, other);
    }
    const GUI_RECT zone = rectOf(box == kMin ? VarMin : VarMax);
    WM_InvalidateRect(h, &zone);
}

// Announces the chosen row and closes the menu. The id is stored before the notification because
// the parent asks for it from there, and the menu is closed after it because closing detaches it
// from that parent. The window is disabled meanwhile, so touches during the delay cannot choose
// again, and enabled at the end for the next pop-up.
void report(WM_HWIN h, int row) {
    WM_DisableWindow(h);
    MenuRecord r = record(h);
    r.chosenId = VESK_MENU_FIRST_CHOICE + row;
    WM_SetUserData(h, &r, sizeof r);
    WM_NotifyParent(h, VESK_NOTIFY_RELEASED);
    Vesk_Delay(300);
    VeskMenu_Close(h);
    CtlItems[row].state = 0;
    WM_EnableWindow(h);
}

void release(WM_HWIN h, int x, int y) {
    const bool inMenu = x >= 0 && y >= 0 && x < WM_GetWindowSizeX(h) && y < WM_GetWindowSizeY(h);
    if (!inMenu) {
        Captured = false;
        VeskMenu_Close(h);
        return;
    }
    // A release that ends a slider drag is not a tap on the row under the finger.
    if (Captured) {
        Captured = false;
        return;
    }
    if ((CtlItems[kMin].state && inside(VarMin, x, y)) || (CtlItems[kMax].state && inside(VarMax, x, y))) return;
    // The pass goes on after a hit, so that one tap can move the highlight: with row 2
    // highlighted, a tap on row 3 takes row 2 from 1 to 0 and row 3 from 0 to 1.
    for (int row = 0; row <= kVariation; ++row) {
        VESKCTLITEM& item = CtlItems[row];
        const bool here = inside(item.rect, x, y);
        const GUI_RECT area = rectOf(item.rect);
        if (item.state == 0) {
            if (!here) continue;
            item.state = 1;
            if (row == kVariation) colourRangeTexts(GUI_WHITE, GUI_WHITE);
            WM_InvalidateRect(h, &area);
        } else if (item.state == 1) {
            if (!here) {
                item.state = 0;
                if (row == kVariation) {
                    colourRangeTexts(GUI_GRAY, GUI_GRAY);
                    CtlItems[kMin].state = CtlItems[kMax].state = 0;
                }
            } else if (x + 1 < item.inverseRect[2] + kInverseSlack && row != 0) {
                __VESKCTLMENU::inverse = !__VESKCTLMENU::inverse;
            } else if (row == kVariation && inside(CtlItems[kMin].inverseRect, x, y)) {
                selectBox(kMin);
            } else if (row == kVariation && inside(CtlItems[kMax].inverseRect, x, y)) {
                selectBox(kMax);
            } else {
                item.state = 2;
            }
            WM_InvalidateWindow(h);
        } else if (item.state == 2) {
            item.state = here ? 1 : 0;
        }
        // Leaves at once, because report() has closed the menu and reset the row.
        if (item.state == 2) {
            report(h, row);
            return;
        }
    }
}

void callback(WM_MESSAGE* msg) {
    const WM_HWIN h = msg->hWin;
    switch (msg->MsgId) {
        case WM_PAINT: paint(h); break;
        case WM_TOUCH: {
            const auto* s = static_cast<const GUI_PID_STATE*>(msg->Data.p);
            if (s == nullptr) break;
            if (s->Pressed) {
                if ((CtlItems[kMin].state && inside(VarMin, s->x, s->y)) ||
                    (CtlItems[kMax].state && inside(VarMax, s->x, s->y)))
                    Captured = true;
                // Only y is used, so sideways movement does not disturb a drag.
                if (Captured) dragRange(h, s->y);
            } else {
                release(h, s->x, s->y);
            }
            break;
        }
        // Answers with the last choice instead of a window id, which is how the parent learns the
        // row. Closing does not clear it.
        case WM_GET_ID: msg->Data.v = record(h).chosenId; break;
        case VESK_MENU_GET_SOURCE: msg->Data.v = static_cast<int>(record(h).sourceWindow); break;
        case VESK_MENU_GET_MIN: msg->Data.v = CtlItems[kMin].value; break;
        case VESK_MENU_GET_MAX: msg->Data.v = CtlItems[kMax].value; break;
        default: WM_DefaultProc(msg); break;
    }
}

// Sends a query to the menu window and returns its answer, or 0 when the window does not exist.
int ask(int message) {
    if (!WM_IsWindow(hVeskSetControlMenu)) return 0;
    WM_MESSAGE m{};
    m.MsgId = message;
    WM_SendMessage(hVeskSetControlMenu, &m);
    return m.Data.v;
}

}  // namespace

// Leaves out WM_CF_SHOW, so the menu stays hidden until it is popped up. For a height of 450 the
// texts land at y 410, on the range boxes of CtlItems.
long VeskMenu_Create(int x, int y, int w, int h, long parent, int, const char*, int) {
    const WM_HWIN menu =
        WM_CreateWindowAsChild(x, y, w, h, static_cast<WM_HWIN>(parent), WM_CF_MEMDEV, callback, sizeof(MenuRecord));
    const char* texts[2] = {"min:0", "max:0"};
    for (int i = 0; i < 2; ++i) {
        hCtlMenuItems[i] = TEXT_CreateEx(i == 0 ? 180 : 290, h - 40, 100, 30, menu, WM_CF_SHOW,
                                         GUI_TA_HCENTER | GUI_TA_VCENTER, 2657 + i, texts[i]);
        TEXT_SetFont(hCtlMenuItems[i], &GUI_Font16_ASCII);
        TEXT_SetTextColor(hCtlMenuItems[i], GUI_GRAY);
    }
    CtlItems[kMin].state = CtlItems[kMax].state = 0;
    CtlItems[kMin].value = CtlItems[kMax].value = 0;
    return menu;
}

void VeskMenu_PopupEx(long menu, long parentWin, long sourceWin, int x, int y, int min, int max,
                      VeskValueText minText, VeskValueText maxText) {
    const WM_HWIN h = static_cast<WM_HWIN>(menu);
    if (!WM_IsWindow(h)) return;
    const int w = WM_GetWindowSizeX(h), ht = WM_GetWindowSizeY(h), W = 800, H = 600;
    int nx = x, ny = y;
    // Used as given when the whole menu fits to the right of and below the point. Otherwise a 400
    // x 450 menu asked for at (700, 500) goes to (300, 50), and one at (100, 200) to (100, 150).
    if (!(W - x >= w && H - y >= ht)) {
        // Beside the touch point, on the side with more room.
        if (x > W / 2) {
            nx = std::max(0, x - w);
        } else {
            nx = W - x <= w ? W - w : x;
        }
        if (y > H / 2) {
            ny = std::max(0, y - ht);
        } else {
            ny = H - y <= ht ? H - ht : y;
        }
    }
    MenuRecord r = record(h);
    r.sourceWindow = sourceWin;
    r.minText = minText;
    r.maxText = maxText;
    WM_SetUserData(h, &r, sizeof r);
    // The parent set here is the one that report() notifies.
    WM_AttachWindow(h, static_cast<WM_HWIN>(parentWin));
    WM_MoveTo(h, nx, ny);
    WM_ShowWindow(h);
    // The 0 turns automatic release off, so the capture outlasts the first tap and the second one,
    // or a tap outside, still arrives.
    WM_SetCapture(h, 0);
    for (VESKCTLITEM& item : CtlItems) item.state = 0;
    __VESKCTLMENU::inverse = 0;
    CtlItems[kMin].value = min;
    // Raises max when it is below min, the order that dragRange() keeps later.
    CtlItems[kMax].value = std::max(max, min);
    writeRangeText(h, kMin);
    writeRangeText(h, kMax);
    WM_InvalidateWindow(h);
}

void VeskMenu_SetStatus(unsigned long entry, int state, int value, int inverse) {
    // The index is unsigned, so a negative number passed in wraps to a large one and is turned
    // away as well.
    if (entry > 10) return;
    CtlItems[entry].state = state;
    CtlItems[entry].value = value;
    __VESKCTLMENU::inverse = inverse;
    if (entry == kMin || entry == kMax) writeRangeText(hVeskSetControlMenu, static_cast<int>(entry));
}

// Hides and detaches the menu but keeps the window for reuse; once detached, it is not deleted
// along with the screen it was shown on. Chosen id, source window and range values stay readable,
// while the formatters are dropped. An invalid handle is ignored.
void VeskMenu_Close(long menu) {
    const WM_HWIN h = static_cast<WM_HWIN>(menu);
    if (!WM_IsWindow(h)) return;
    MenuRecord r = record(h);
    r.minText = r.maxText = nullptr;
    WM_SetUserData(h, &r, sizeof r);
    if (WM_HasCaptured(h)) WM_ReleaseCapture();
    WM_HideWindow(h);
    WM_DetachWindow(h);
    colourRangeTexts(GUI_GRAY, GUI_GRAY);
    CtlItems[kMin].state = CtlItems[kMax].state = 0;
}

void VeskMenu_Delete(long menu) { WM_DeleteWindow(static_cast<WM_HWIN>(menu)); }

void VeskSetcontrolmenu_Create() {
    hVeskSetControlMenu = static_cast<WM_HWIN>(VeskMenu_Create(0, 0, 400, 450, WM_GetDesktopWindow(), 0, nullptr, 0));
}

void VeskSetcontrolmenu_Delete() {
    if (WM_IsWindow(hVeskSetControlMenu)) VeskMenu_Delete(hVeskSetControlMenu);
    hVeskSetControlMenu = 0;
}

void VeskSetcontrolmenu_Popup(long parentWin, long sourceWin, int x, int y) {
    // An empty range without formatters, so the boxes read "min:0" and "max:0".
    VeskMenu_PopupEx(hVeskSetControlMenu, parentWin, sourceWin, x, y, 0, 0, nullptr, nullptr);
}

void VeskSetcontrolmenu_PopupEx(long parentWin, long sourceWin, int x, int y, int min, int max,
                                VeskValueText minText, VeskValueText maxText) {
    VeskMenu_PopupEx(hVeskSetControlMenu, parentWin, sourceWin, x, y, min, max, minText, maxText);
}

long VeskSetcontrolmenu_GetSrcWin() { return ask(VESK_MENU_GET_SOURCE); }
int VeskSetcontrolmenu_GetVarMin() { return ask(VESK_MENU_GET_MIN); }
int VeskSetcontrolmenu_GetVarMax() { return ask(VESK_MENU_GET_MAX); }
int VeskSetcontrolmenu_GetInverse() { return __VESKCTLMENU::inverse; }
long VeskSetcontrolmenu_GetWindow() { return hVeskSetControlMenu; }
