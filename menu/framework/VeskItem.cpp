/*
 * Builds list rows on the kit's button widget, replacing its painting and extending its touch
 * handling. The row's callback draws everything itself on WM_PAINT and passes other messages to
 * the kit's own procedure. After a touch it sends the parent a converted copy in a second message.
 * Both ways of creating a row share this callback; they differ in whether text, font, colours and
 * focus are set up here.
 */
#include "menu/framework/VeskItem.h"

#include <cstring>
#include <initializer_list>
#include <string>

#include "gui/GUI.h"
#include "menu/framework/WidgetGeometry.h"

namespace {

// A text of the form "\tA\tB\tC\tD" (at most 31 characters after the first
// tab) is a row of up to four columns at kListColumns.
bool isColumnRow(const char* text) {
    // A lone leading tab is not enough: "\tA" is drawn as plain text, "\tA\tB" as two columns.
    return text[0] == '\t' && std::strchr(text + 1, '\t') != nullptr && std::strlen(text + 1) <= 31;
}

void paint(WM_HWIN h) {
    auto* b = static_cast<BUTTON_Obj*>(GUI_ALLOC_h2p(h));
    if (b == nullptr) return;
    int look = (b->Widget.State & VESK_STATE_ON) ? 1 : 0;
    // Disabled wins over the on state, so it is tested last.
    if (!WM__IsEnabled(h)) look = 2;
    GUI_SetFont(b->pFont);
    GUI_SetBkColor(b->aBkColor[look]);
    GUI_SetColor(b->aTextColor[look]);
    GUI_RECT client;
    GUI_GetClientRect(&client);
    const GUI_RECT* previous = WM_SetUserClipRect(&client);
    GUI_Clear();
    GUI_DRAW__Draw(WM_GetFocussedWindow() == h ? b->ahDrawObj[1] : b->ahDrawObj[0], 0, 0);
    const int mode = GUI_SetTextMode(GUI_TEXTMODE_TRANS);
    if (isColumnRow(b->pText)) {
        std::string rest = b->pText + 1;
        for (int column = 0; column < kListColumnCount; ++column) {
            const auto tab = rest.find('\t');
            const std::string part = rest.substr(0, tab);
            GUI_RECT r = client;
            // Only the left edge moves, so a long text may run on into the next column, up to the
            // row's right edge.
            r.x0 = static_cast<short>(kListColumns[column]);
            GUI_DispStringInRect(part.c_str(), &r, GUI_TA_LEFT | GUI_TA_VCENTER);
            if (tab == std::string::npos) break;
            rest = rest.substr(tab + 1);
        }
    } else {
        GUI_DispStringInRect(b->pText, &client, b->Align);
    }
    GUI_SetTextMode(mode);
    WM_SetUserClipRect(previous);
}

void callback(WM_MESSAGE* msg) {
    const WM_HWIN h = msg->hWin;
    if (msg->MsgId == WM_PAINT) {
        paint(h);
        return;
    }
    if (DefaultItemProc) DefaultItemProc(msg);
    // The kit's handling can notify the parent, which may delete the row, so the handle is tested
    // again before use.
    if (msg->MsgId != WM_TOUCH || msg->Data.p == nullptr || !WM_IsWindow(h)) return;
    // The same touch for the parent: x on the screen, y within the parent.
    const auto* state = static_cast<const GUI_PID_STATE*>(msg->Data.p);
    const WM_HWIN parent = WM_GetParent(h);
    // A touch at (5, 10) in a row at screen (30, 200), under a parent at y 150, goes on as (35,
    // 60). The state lives on this stack, so the parent must use it during the call.
    GUI_PID_STATE forwarded{state->x + WM_GetWindowOrgX(h), state->y + WM_GetWindowOrgY(h) - WM_GetWindowOrgY(parent),
                            state->Pressed};
    WM_MESSAGE m{};
    m.MsgId = WM_TOUCH;
    m.hWinSrc = h;
    m.Data.p = &forwarded;
    WM_SendMessage(parent, &m);
}

}  // namespace

long VeskItem_CreateEx(int x, int y, int w, int h, long parent, int id, int, const char* text,
                       const GUI_BITMAP* normal, const GUI_BITMAP* selected) {
    const WM_HWIN b = VeskCreateButtonWidget(x, y, w, h, parent, id, normal, selected, DefaultItemProc, callback);
    if (b == 0) return 0;
    // Rows take the focus: the focused row is the selected one.
    BUTTON_SetFocussable(b, 1);
    for (unsigned look : {0u, 1u, 2u}) {
        BUTTON_SetBkColor(b, look, GUI_BLACK);
        BUTTON_SetTextColor(b, look, GUI_WHITE);
    }
    BUTTON_SetFont(b, &GUI_Font32B_ASCII);
    BUTTON_SetText(b, text);
    return b;
}

long VeskItem_Create(int x, int y, int w, int h, long parent, int id, int, const GUI_BITMAP* normal,
                     const GUI_BITMAP* selected) {
    const WM_HWIN b = VeskCreateButtonWidget(x, y, w, h, parent, id, normal, selected, DefaultItemProc, callback);
    VeskRadio_SetMissingLooks(b, normal, selected);
    return b;
}

void VeskItem_SetStatus(long h, int on) { VeskSetButtonStatus(h, on); }
int VeskItem_GetStatus(long h) { return VeskGetButtonStatus(h); }
void VeskItem_Delete(long h) { WM_DeleteWindow(static_cast<WM_HWIN>(h)); }
void VeskItem_SetGoup(__VESKRADIO_GROUP) {}
