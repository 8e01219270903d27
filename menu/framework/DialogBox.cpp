#include "menu/framework/DialogBox.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <string>

#include "gui/BUTTON.h"
#include "gui/FRAMEWIN.h"
#include "gui/TEXT.h"
#include "main/MenuLoop.h"
#include "resources/MenuBitmaps.h"

long hwarningMessage = 0;

namespace {

constexpr int kScreenW = 800, kScreenH = 600;

// The boxes' texts are set in this font; a text too wide for its box (a
// question that names a long preset) takes the largest smaller one that fits,
// so that nothing of it is cut off at the panel's edges.
const GUI_FONT* textFont = &GUI_Font32B_ASCII;

// Width and height of a text in `font`.
void textSize(const GUI_FONT* font, const char* text, int& w, int& h) {
    const GUI_FONT* previous = GUI_SetFont(font);
    GUI_RECT r;
    GUI_GetTextExtend(&r, text ? text : "", 1000);
    w = r.x1 - r.x0 + 1;
    h = r.y1 - r.y0 + 1;
    GUI_SetFont(previous);
}

// `text` shortened with "..." until it is at most `room` wide in `font`: three
// quarters of what stays is its start, a quarter its end, so that a question
// keeps its words and both ends of the long preset name it ends with (a name
// can be 250 characters long). w and h get the size of what is shown.
std::string elided(const std::string& text, const GUI_FONT* font, int room, int& w, int& h) {
    std::string shown = text;
    textSize(font, shown.c_str(), w, h);
    for (std::size_t cut = 1; w > room && cut < text.size(); ++cut) {
        const std::size_t keep = text.size() - cut, tail = keep / 4;
        shown = text.substr(0, keep - tail) + "..." + text.substr(text.size() - tail);
        textSize(font, shown.c_str(), w, h);
    }
    return shown;
}

// Creates a box from its table with its texts in `font`.
WM_HWIN createBox(const GUI_WIDGET_CREATE_INFO* table, int n, WM_CALLBACK* cb, const GUI_FONT* font) {
    textFont = font;
    const WM_HWIN box = GUI_CreateDialogBox(table, n, cb, WM_GetDesktopWindow(), 0, 0);
    textFont = &GUI_Font32B_ASCII;
    return box;
}

std::int16_t i16(int v) { return static_cast<std::int16_t>(v); }

long finish(WM_HWIN box, int flags) {
    if (box != 0 && (flags & VESK_BOX_MODAL)) WM_MakeModal(box);
    return box;
}

void endOnButtons(WM_MESSAGE* msg) {
    if (msg->MsgId == WM_NOTIFY_PARENT && msg->Data.v == WM_NOTIFICATION_RELEASED) {
        const int id = WM_GetId(msg->hWinSrc);
        if (id == 1 || id == 2) GUI_EndDialog(msg->hWin, id);
        return;
    }
    WM_DefaultProc(msg);
}

void updatingCallback(WM_MESSAGE* msg) {
    if (msg->MsgId != WM_PAINT) return;
    GUI_SetBkColor(GUI_RED);
    GUI_Clear();
    // "Don't turn off the power!" is wider than the window in the 32-pixel
    // font; both lines take the largest font in which it shows whole.
    const char* const top = "Updating...";
    const char* const bottom = "Don't turn off the power!";
    int w = 0, h = 0;
    GUI_SetFont(Vesk_FittingFont(&GUI_Font32B_ASCII, {top, bottom}, 400, 4, w, h));
    GUI_SetColor(GUI_WHITE);
    const int mode = GUI_SetTextMode(GUI_TEXTMODE_TRANS);
    GUI_RECT topRect{0, 0, 400, 50}, bottomRect{0, 50, 400, 100};
    GUI_DispStringInRect(top, &topRect, GUI_TA_HCENTER | GUI_TA_VCENTER);
    GUI_DispStringInRect(bottom, &bottomRect, GUI_TA_HCENTER | GUI_TA_VCENTER);
    GUI_SetTextMode(mode);
}

}  // namespace

WM_HWIN DLWIN_CreateIndirect(const GUI_WIDGET_CREATE_INFO* info, WM_HWIN parent, int x, int y, WM_CALLBACK* cb) {
    const WM_HWIN frame = FRAMEWIN_CreateEx(x + info->x0, y + info->y0, info->xSize, info->ySize, parent, 0,
                                            info->Flags, info->Id, info->pName, cb);
    FRAMEWIN_SetBorderSize(frame, 0);
    FRAMEWIN_SetTitleVis(frame, 0);
    return frame;
}

WM_HWIN DLBUTTON_CreateIndirect(const GUI_WIDGET_CREATE_INFO* info, WM_HWIN parent, int x, int y, WM_CALLBACK*) {
    const WM_HWIN b = BUTTON_CreateEx(x + info->x0, y + info->y0, info->xSize, info->ySize, parent,
                                      WM_CF_SHOW | WM_CF_MEMDEV, info->Flags, info->Id);
    BUTTON_SetFocussable(b, 0);
    if (info->Id == 1) {
        BUTTON_SetBitmap(b, BUTTON_BI_UNPRESSED, &bmMC_OK_UN);
        BUTTON_SetBitmap(b, BUTTON_BI_PRESSED, &bmMC_OK_SE);
    } else if (info->Id == 2) {
        BUTTON_SetBitmap(b, BUTTON_BI_UNPRESSED, &bmCM_CANCEL_UN);
        BUTTON_SetBitmap(b, BUTTON_BI_PRESSED, &bmCM_CANCEL_SE);
    }
    return b;
}

WM_HWIN DLTEXT_CreateIndirect(const GUI_WIDGET_CREATE_INFO* info, WM_HWIN parent, int x, int y, WM_CALLBACK*) {
    const WM_HWIN t = TEXT_CreateEx(x + info->x0, y + info->y0, info->xSize, info->ySize, parent,
                                    WM_CF_SHOW | WM_CF_MEMDEV, info->Flags, info->Id, info->pName);
    TEXT_SetFont(t, textFont);
    TEXT_SetTextColor(t, GUI_WHITE);
    return t;
}

void ConfirmBox_Callback(WM_MESSAGE* msg) {
    switch (msg->MsgId) {
        case WM_INIT_DIALOG: FRAMEWIN_SetClientColor(msg->hWin, GUI_BLACK); break;
        case WM_KEY: {
            const auto* key = static_cast<const WM_KEY_INFO*>(msg->Data.p);
            if (key == nullptr || key->PressedCnt <= 0) break;
            if (key->Key == 13) GUI_EndDialog(msg->hWin, 0);
            if (key->Key == 27) GUI_EndDialog(msg->hWin, 1);
            break;
        }
        default: endOnButtons(msg); break;
    }
}

void WarningBox_Callback(WM_MESSAGE* msg) {
    if (msg->MsgId == WM_INIT_DIALOG) {
        FRAMEWIN_SetClientColor(msg->hWin, GUI_BLACK);
        FRAMEWIN_SetBorderSize(msg->hWin, 1);
        return;
    }
    endOnButtons(msg);
}

long ConfirmBox_Create(const char* question, const char* title, int flags) {
    const int border = FRAMEWIN_GetDefaultBorderSize();
    const int room = 800 - 2 * border, margin = 8;
    int tw = 0, th = 0;
    const GUI_FONT* font = Vesk_FittingFont(&GUI_Font32B_ASCII, {question}, room, margin, tw, th);
    const std::string shown = elided(question ? question : "", font, room - margin, tw, th);
    const GUI_WIDGET_CREATE_INFO table[4] = {
        {DLWIN_CreateIndirect, title, 0, i16((kScreenW - 800) / 2), 420, 800, i16(std::min(180, kScreenH - 420)),
         i16(flags & VESK_BOX_MOVABLE ? 16 : 0), 0},
        {DLTEXT_CreateIndirect, shown.c_str(), 0, i16((800 - (tw + margin) - 2 * border) / 2), 20, i16(tw + margin),
         i16(th), 0, 0},
        {DLBUTTON_CreateIndirect, "OK", 1, 2, 81, 396, 96, 0, 0},
        {DLBUTTON_CreateIndirect, "CANCEL", 2, 402, 80, 396, 99, 0, 0},
    };
    return finish(createBox(table, 4, ConfirmBox_Callback, font), flags);
}

long WarningBox_Create(const char* line1, const char* line2, int flags) {
    int tw = 0, th = 0;
    const GUI_FONT* font = Vesk_FittingFont(&GUI_Font32B_ASCII, {line1, line2}, 400, 0, tw, th);
    const GUI_WIDGET_CREATE_INFO table[4] = {
        {DLWIN_CreateIndirect, line2, 0, i16((kScreenW - 400) / 2), i16((kScreenH - 300) / 2), 400, 300,
         i16(flags & VESK_BOX_MOVABLE ? 16 : 0), 0},
        {DLTEXT_CreateIndirect, line1, 0, 0, 4, 400, i16(th), GUI_TA_HCENTER | GUI_TA_VCENTER, 0},
        {DLTEXT_CreateIndirect, line2, 0, 0, 40, 400, i16(th), GUI_TA_HCENTER | GUI_TA_VCENTER, 0},
        {DLBUTTON_CreateIndirect, "OK", 1, 1, 201, 396, 96, 0, 0},
    };
    return finish(createBox(table, 4, WarningBox_Callback, font), flags);
}

int Vesk_ExecCreatedDialog(long dialog) {
    WM_DIALOG_STATUS status{0, 0};
    GUI_SetDialogStatusPtr(static_cast<WM_HWIN>(dialog), &status);
    // The instrument keeps playing while the box waits for its answer. A box
    // opened in menu mode also stops waiting when menu mode is asked to end
    // (a simulator window closed while the box was up): it goes without an
    // answer, which every caller takes as "no".
    const bool inMenus = unThreadRun;
    const WM_HWIN box = static_cast<WM_HWIN>(dialog);
    while (!status.Done && WM_IsWindow(box)) {
        if (inMenus && !unThreadRun) {
            GUI_EndDialog(box, 0);
            return 0;
        }
        TirnelStep();
    }
    return status.ReturnValue;
}

int Vesk_ConfirmBox(const char* question, const char* title, int flags) {
    return Vesk_ExecCreatedDialog(ConfirmBox_Create(question, title, flags));
}

int Vesk_WarningBox(const char* line1, const char* line2, int flags) {
    return Vesk_ExecCreatedDialog(WarningBox_Create(line1, line2, flags));
}

void Vesk_WarningMessageBegin() {
    if (!WM_IsWindow(static_cast<WM_HWIN>(hwarningMessage)))
        hwarningMessage = WM_CreateWindow(200, 150, 400, 300, WM_CF_SHOW | WM_CF_MEMDEV, updatingCallback, 0);
}

void Vesk_WarningMessageEnd() {
    WM_DeleteWindow(static_cast<WM_HWIN>(hwarningMessage));
    hwarningMessage = 0;
}

void Debug_stdout(const char* text) {
    std::printf("%s\n", text ? text : "");
    std::fflush(stdout);
}

const GUI_FONT* Vesk_FittingFont(const GUI_FONT* largest, std::initializer_list<const char*> texts, int room,
                                 int margin, int& w, int& h) {
    const GUI_FONT* const fonts[] = {&GUI_Font32B_ASCII, &GUI_Font24B_ASCII, &GUI_Font16B_ASCII};
    const GUI_FONT* const* first = std::find(std::begin(fonts), std::end(fonts), largest);
    if (first == std::end(fonts)) first = std::begin(fonts);
    for (const GUI_FONT* const* font = first; font != std::end(fonts); ++font) {
        w = h = 0;
        for (const char* text : texts) {
            int tw = 0, th = 0;
            textSize(*font, text, tw, th);
            w = std::max(w, tw);
            h = std::max(h, th);
        }
        if (w + margin <= room || *font == fonts[2]) return *font;
    }
    return fonts[0];
}
