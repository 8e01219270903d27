/*
 * Draws the keyboard as one bitmap and turns touches on it into edits of a name or a message to
 * the parent window. A press records a highlight and repaints it; the release clears it and hands
 * the key's row and column to UpdateText. The window callback reaches its state through the global
 * pointer, so Open sets that pointer before it creates the window, and Close clears it only after
 * the window is gone.
 */
#include "menu/framework/Keyboard.h"

#include "gui/TEXT.h"
#include "menu/framework/WidgetGeometry.h"
#include "resources/MenuBitmaps.h"

Keyboard* keyboard = nullptr;

namespace {

// 'B' backspace, the two '*' the OK key, 'C' cancel.
const char* const KbdLines[kKeyboardRows] = {"0123456789", "qwertyuiop", "asdfghjklB", "zxcvbnm**C"};
const GUI_BITMAP* const highlightedCharBmp[kKeyboardRows][kKeyboardColumns] = {
    {&bm_CHAR_0, &bm_CHAR_1, &bm_CHAR_2, &bm_CHAR_3, &bm_CHAR_4, &bm_CHAR_5, &bm_CHAR_6, &bm_CHAR_7, &bm_CHAR_8,
     &bm_CHAR_9},
    {&bm_CHAR_Q, &bm_CHAR_W, &bm_CHAR_E, &bm_CHAR_R, &bm_CHAR_T, &bm_CHAR_Y, &bm_CHAR_U, &bm_CHAR_I, &bm_CHAR_O,
     &bm_CHAR_P},
    {&bm_CHAR_A, &bm_CHAR_S, &bm_CHAR_D, &bm_CHAR_F, &bm_CHAR_G, &bm_CHAR_H, &bm_CHAR_J, &bm_CHAR_K, &bm_CHAR_L,
     &bm_CHAR_b},
    {&bm_CHAR_Z, &bm_CHAR_X, &bm_CHAR_C, &bm_CHAR_V, &bm_CHAR_B, &bm_CHAR_N, &bm_CHAR_M, &bm_CHAR_o, &bm_CHAR_o,
     &bm_CHAR_c},
};
// Once twelve characters are typed, further letters and digits are ignored; backspace, OK and
// cancel still act.
constexpr int kMaxLength = 12;

// The rectangle has the widest key's size whichever key is lit. Its right and bottom edges are
// inclusive, hence the - 1.
void repaintHighlight(WM_HWIN h) {
    if (keyboard == nullptr || keyboard->highlightBmp == nullptr) return;
    const GUI_RECT r{static_cast<short>(keyboard->highlightX), static_cast<short>(keyboard->highlightY),
                     static_cast<short>(keyboard->highlightX + kKeyboardWidestKey - 1),
                     static_cast<short>(keyboard->highlightY + kKeyboardKeyHeight - 1)};
    WM_InvalidateRect(h, &r);
}

void callback(WM_MESSAGE* msg) {
    const WM_HWIN h = msg->hWin;
    switch (msg->MsgId) {
        case WM_CREATE:
            if (keyboard) keyboard->CreateSubWin(h);
            break;
        case WM_DELETE:
            if (keyboard) keyboard->DeleteSubWin();
            break;
        case WM_PAINT:
            GUI_DrawBitmap(&bm_KEYBOARD, 0, 0);
            if (keyboard && keyboard->highlightBmp) GUI_DrawBitmap(keyboard->highlightBmp, keyboard->highlightX, keyboard->highlightY);
            break;
        case WM_TOUCH: {
            const auto* s = static_cast<const GUI_PID_STATE*>(msg->Data.p);
            if (s == nullptr || keyboard == nullptr) break;
            // Truncating divisions: 18..97 counts as the digit row.
            const int row = (s->y - kKeyboardFirstRowY) / kKeyboardKeyHeight, col = s->x / kKeyboardKeyWidth;
            // Division rounds toward zero, so a touch a little above the digits still yields row
            // 0; the row test alone would let it through, and the limit of 18 stops it.
            if (row < 0 || row >= kKeyboardRows || col < 0 || col >= kKeyboardColumns || s->y < 18 ||
                s->y >= kKeyboardFirstRowY + kKeyboardRows * kKeyboardKeyHeight)
                break;
            // This first call covers the old highlight, before its position changes; without it a
            // finger sliding to another key would leave the first one lit. The second call below
            // covers the new place.
            repaintHighlight(h);
            if (s->Pressed) {
                keyboard->highlightBmp = highlightedCharBmp[row][col];
                keyboard->highlightY = kKeyboardFirstRowY + kKeyboardKeyHeight * row;
                // The OK key spans two columns, and both light the same bitmap at the same x.
                keyboard->highlightX = KbdLines[row][col] == '*' ? kKeyboardOkX : kKeyboardKeyWidth * col;
                repaintHighlight(h);
            } else {
                keyboard->highlightBmp = nullptr;
                // The parent may close the keyboard while it handles OK or cancel, which deletes
                // the object, so nothing after this call may use it.
                keyboard->UpdateText(row, col, h);
            }
            break;
        }
        default: WM_DefaultProc(msg); break;
    }
}

}  // namespace

void Keyboard::Open(long parent, int x, int y) {
    if (keyboard != nullptr) return;
    keyboard = new Keyboard();
    keyboard->hWin = WM_CreateWindowAsChild(x, y, bm_KEYBOARD.XSize, bm_KEYBOARD.YSize, static_cast<WM_HWIN>(parent),
                                            WM_CF_SHOW | WM_CF_MEMDEV, callback, 0);
}

void Keyboard::Close() {
    if (keyboard == nullptr) return;
    // The deletion message makes the callback call DeleteSubWin on the object, so the object is
    // freed only afterwards.
    WM_DeleteWindow(static_cast<WM_HWIN>(keyboard->hWin));
    delete keyboard;
    keyboard = nullptr;
}

bool Keyboard::IsOpen() { return keyboard != nullptr; }

void Keyboard::CreateSubWin(long win) {
    hText = TEXT_CreateEx(kKeyboardTextX, kKeyboardTextY, kKeyboardTextWidth, kKeyboardTextHeight,
                          static_cast<WM_HWIN>(win), WM_CF_SHOW | WM_CF_MEMDEV,
                          GUI_TA_HCENTER | GUI_TA_VCENTER, KEYBOARD_TEXT_ID, "");
    TEXT_SetFont(static_cast<WM_HWIN>(hText), &GUI_Font32_ASCII);
    TEXT_SetTextColor(static_cast<WM_HWIN>(hText), GUI_WHITE);
}

void Keyboard::DeleteSubWin() {
    if (WM_IsWindow(static_cast<WM_HWIN>(hText))) WM_DeleteWindow(static_cast<WM_HWIN>(hText));
    hText = 0;
}

// Letters and backspace change the string and fall through to the redraw at the end; OK and cancel
// send their message and return at once, as does a key that changes nothing.
void Keyboard::UpdateText(int row, int col, long win) {
    const char key = KbdLines[row][col];
    const WM_HWIN parent = WM_GetParent(static_cast<WM_HWIN>(win));
    WM_MESSAGE m{};
    m.hWinSrc = static_cast<WM_HWIN>(win);
    switch (key) {
        case 'B':
            if (text.empty()) return;
            text.pop_back();
            break;
        case '*':
            m.MsgId = KEYBOARD_OK;
            // The pointer leads into this object's string, so the receiver has to copy the text
            // before it closes the keyboard.
            m.Data.p = text.c_str();
            WM_SendMessage(parent, &m);
            return;
        case 'C':
            m.MsgId = KEYBOARD_CANCEL;
            m.Data.p = nullptr;
            WM_SendMessage(parent, &m);
            return;
        default:
            if (text.size() >= kMaxLength) return;
            text += key;
            break;
    }
    // A name wider than the line (twelve wide letters are) shows its end,
    // where the next letter goes, rather than being cut at both sides.
    const GUI_FONT* previous = GUI_SetFont(&GUI_Font32_ASCII);
    // The width is measured in the current drawing font, which must therefore be the one
    // CreateSubWin gave the text widget.
    const bool fits = GUI_GetStringDistX(text.c_str()) <= kKeyboardTextWidth;
    GUI_SetFont(previous);
    TEXT_SetTextAlign(static_cast<WM_HWIN>(hText), (fits ? GUI_TA_HCENTER : GUI_TA_RIGHT) | GUI_TA_VCENTER);
    TEXT_SetText(static_cast<WM_HWIN>(hText), text.c_str());
}
