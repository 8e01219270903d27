// The kit's push button.

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "gui/BUTTON.h"
#include "gui/DrawContext.h"
#include "gui/WindowManager.h"

namespace {

// Adds the storage behind pText to the public fields. pText points into this string, so code that
// changes the string must set pText again.
struct ButtonRecord : BUTTON_Obj {
    std::string text;
};

// Yields null for an unknown handle and for a window of another kind, which is why the setters
// below do nothing for such handles. The cast is valid only because BUTTON_CreateEx stores the
// object as a BUTTON_Obj pointer.
BUTTON_Obj* button(WM_HWIN h) {
    gui::Window* w = gui::windowManager().find(h);
    return w != nullptr && w->kind == gui::WindowKind::Button ? static_cast<BUTTON_Obj*>(w->object.get()) : nullptr;
}

// Decides whether paint may skip clearing the background. A bitmap one pixel too narrow or too low
// fails, and so does one whose palette has a transparent entry, since old pixels would show
// through.
bool coversWindow(const GUI_BITMAP* b, int xSize, int ySize) {
    if (b == nullptr || b->XSize < xSize || b->YSize < ySize) return false;
    return b->pPal == nullptr || !b->pPal->HasTrans;
}

// A pressed button without a pressed bitmap keeps the unpressed one. The reverse does not hold:
// with only a pressed bitmap set, the unpressed button has no picture and the result is null.
GUI_DRAW_HANDLE pictureOf(const BUTTON_Obj& b) {
    const bool pressed = (b.Widget.State & BUTTON_STATE_PRESSED) != 0;
    return pressed && b.ahDrawObj[1] ? b.ahDrawObj[1] : b.ahDrawObj[0];
}

// The button's own paint sets every pixel (the picture covers the button or
// the background is cleared first); a callback put in its place may not.
bool paintsEveryPixel(WM_HWIN h) { return WM_GetCallback(h) == BUTTON_Callback; }

// Colours, font and text mode are read first and put back at the end, so a callback that calls
// BUTTON_Callback for the painting finds its own settings unchanged afterwards.
void paint(WM_HWIN h, BUTTON_Obj& b) {
    gui::DrawContext& dc = gui::context();
    const GUI_COLOR colour = dc.color(), bk = dc.bkColor();
    const GUI_FONT* font = dc.font();
    const int mode = dc.textMode();
    const bool pressed = (b.Widget.State & BUTTON_STATE_PRESSED) != 0;
    // Disabled wins over pressed for the colours. The picture is chosen by the pressed bit alone.
    const int look = !WM__IsEnabled(h) ? BUTTON_CI_DISABLED : pressed ? BUTTON_CI_PRESSED : BUTTON_CI_UNPRESSED;
    GUI_DRAW_HANDLE picture = pictureOf(b);
    GUI_RECT client;
    dc.clientRect(&client);
    dc.setTextMode(GUI_TEXTMODE_NORMAL);
    // The client corners are inclusive, so a right edge of 79 means a width of 80.
    if (!coversWindow(picture ? picture->pBitmap : nullptr, client.x1 + 1, client.y1 + 1)) {
        dc.setBkColor(b.aBkColor[look]);
        dc.clear();
    }
    GUI_DRAW__Draw(picture, 0, 0);
    if (b.pText[0] != '\0') {
        dc.setColor(b.aTextColor[look]);
        dc.setFont(b.pFont);
        // Normal mode would fill each character cell with the background colour and cut boxes out
        // of the picture.
        dc.setTextMode(GUI_TEXTMODE_TRANS);
        dc.drawStringInRect(b.pText, client, b.Align);
    }
    dc.setColor(colour);
    dc.setBkColor(bk);
    dc.setFont(font);
    dc.setTextMode(mode);
}

// Leaves without a repaint when the bit already has the wanted value. The other state bits are
// kept, and the parent is not told; that is left to the touch handling.
void setPressedBit(WM_HWIN h, BUTTON_Obj& b, bool pressed) {
    const unsigned state = pressed ? (b.Widget.State | BUTTON_STATE_PRESSED) : (b.Widget.State & ~BUTTON_STATE_PRESSED);
    if (state == b.Widget.State) return;
    b.Widget.State = state;
    WM_InvalidateWindow(h);
}

}  // namespace

void BUTTON_Callback(WM_MESSAGE* msg) {
    if (msg == nullptr) return;
    const WM_HWIN h = msg->hWin;
    BUTTON_Obj* b = button(h);
    if (b == nullptr) {
        WM_DefaultProc(msg);
        return;
    }
    switch (msg->MsgId) {
        case WM_PAINT: paint(h, *b); break;
        case WM_TOUCH: {
            const auto* state = static_cast<const GUI_PID_STATE*>(msg->Data.p);
            if (state == nullptr) {
                // The finger slid off: let go without a click.
                setPressedBit(h, *b, false);
                break;
            }
            if (state->Pressed) {
                // Further touch messages while the finger stays down end here, so the parent gets
                // one click per press.
                if (b->Widget.State & BUTTON_STATE_PRESSED) break;
                setPressedBit(h, *b, true);
                if (b->Widget.State & WIDGET_STATE_FOCUSSABLE) WM_SetFocus(h);
                // The pressed bit is set before the parent is notified, so a parent that asks
                // BUTTON_IsPressed in response finds the button down.
                WM_NotifyParent(h, WM_NOTIFICATION_CLICKED);
            } else if (b->Widget.State & BUTTON_STATE_PRESSED) {
                // Reached only if the button is still pressed. After the finger has slid off, the
                // bit is already clear and a later release notifies nobody.
                setPressedBit(h, *b, false);
                WM_NotifyParent(h, WM_NOTIFICATION_RELEASED);
            }
            break;
        }
        default: WM_DefaultProc(msg); break;
    }
}

// The exFlags argument is ignored. New buttons start focussable, unpressed, without bitmaps and
// with an empty, centred text.
WM_HWIN BUTTON_CreateEx(int x0, int y0, int xSize, int ySize, WM_HWIN parent, int winFlags, int, int id) {
    auto record = std::make_shared<ButtonRecord>();
    BUTTON_Obj& b = *record;
    b.Widget = WIDGET{id, WIDGET_STATE_FOCUSSABLE};
    b.aBkColor[0] = 0x303030;
    b.aBkColor[1] = 0x808080;
    b.aBkColor[2] = 0x202020;
    b.aTextColor[0] = b.aTextColor[1] = GUI_WHITE;
    b.aTextColor[2] = GUI_GRAY;
    b.pFont = &GUI_Font16_ASCII;
    b.aDrawObj[0] = b.aDrawObj[1] = GUI_DRAW{nullptr};
    b.ahDrawObj[0] = b.ahDrawObj[1] = nullptr;
    b.pText = record->text.data();
    b.Align = GUI_TA_HCENTER | GUI_TA_VCENTER;
    // Shares ownership of the whole record but holds the address of its BUTTON_Obj part, the type
    // button() casts back to. When the last owner goes, the complete ButtonRecord is destroyed,
    // its string included.
    std::shared_ptr<void> object(record, static_cast<BUTTON_Obj*>(record.get()));
    const WM_HWIN h = gui::windowManager().createWidget(x0, y0, xSize, ySize, parent, static_cast<unsigned>(winFlags),
                                                        BUTTON_Callback, gui::WindowKind::Button, id, std::move(object));
    // Stored as a function rather than a fixed flag, because the window's callback can be
    // exchanged later and the answer changes with it.
    if (gui::Window* w = gui::windowManager().find(h)) w->paintsEveryPixel = paintsEveryPixel;
    return h;
}

WM_HWIN BUTTON_CreateAsChild(int x0, int y0, int xSize, int ySize, WM_HWIN parent, int id, int flags) {
    return BUTTON_CreateEx(x0, y0, xSize, ySize, parent, flags, 0, id);
}

// Only the pointer is kept, so the bitmap must outlive its use by the button. Null removes the
// picture; an index above 1 is ignored, as there is no bitmap for the disabled look.
void BUTTON_SetBitmap(WM_HWIN h, unsigned index, const GUI_BITMAP* bitmap) {
    BUTTON_Obj* b = button(h);
    if (b == nullptr || index > 1) return;
    b->aDrawObj[index].pBitmap = bitmap;
    b->ahDrawObj[index] = bitmap ? &b->aDrawObj[index] : nullptr;
    WM_InvalidateWindow(h);
}

void BUTTON_SetText(WM_HWIN h, const char* text) {
    BUTTON_Obj* b = button(h);
    if (b == nullptr) return;
    auto* record = static_cast<ButtonRecord*>(b);
    record->text = text ? text : "";
    // The assignment may have moved the string's buffer, which would leave the old pText dangling.
    b->pText = record->text.data();
    WM_InvalidateWindow(h);
}

// A usable buffer always ends up terminated, and is empty for an unknown button. Longer text is
// cut: with maxLength 4, "START" becomes "STA".
void BUTTON_GetText(WM_HWIN h, char* buffer, int maxLength) {
    BUTTON_Obj* b = button(h);
    if (buffer == nullptr || maxLength <= 0) return;
    buffer[0] = '\0';
    if (b == nullptr) return;
    const std::size_t n = std::min(std::strlen(b->pText), static_cast<std::size_t>(maxLength - 1));
    std::memcpy(buffer, b->pText, n);
    buffer[n] = '\0';
}

void BUTTON_SetFont(WM_HWIN h, const GUI_FONT* font) {
    if (BUTTON_Obj* b = button(h); b != nullptr && font != nullptr) {
        b->pFont = font;
        WM_InvalidateWindow(h);
    }
}

void BUTTON_SetBkColor(WM_HWIN h, unsigned index, GUI_COLOR colour) {
    if (BUTTON_Obj* b = button(h); b != nullptr && index < 3) {
        b->aBkColor[index] = colour;
        WM_InvalidateWindow(h);
    }
}

void BUTTON_SetTextColor(WM_HWIN h, unsigned index, GUI_COLOR colour) {
    if (BUTTON_Obj* b = button(h); b != nullptr && index < 3) {
        b->aTextColor[index] = colour;
        WM_InvalidateWindow(h);
    }
}

void BUTTON_SetTextAlign(WM_HWIN h, int align) {
    if (BUTTON_Obj* b = button(h)) {
        b->Align = align;
        WM_InvalidateWindow(h);
    }
}

// Replaces the whole state word, the focussable bit included, so a caller that wants to keep a bit
// must pass it along.
void BUTTON_SetState(WM_HWIN h, unsigned state) {
    if (BUTTON_Obj* b = button(h); b != nullptr && b->Widget.State != state) {
        b->Widget.State = state;
        WM_InvalidateWindow(h);
    }
}

void BUTTON_SetPressed(WM_HWIN h, int pressed) {
    if (BUTTON_Obj* b = button(h)) setPressedBit(h, *b, pressed != 0);
}

int BUTTON_IsPressed(WM_HWIN h) {
    BUTTON_Obj* b = button(h);
    return b != nullptr && (b->Widget.State & BUTTON_STATE_PRESSED) != 0;
}

void BUTTON_SetFocussable(WM_HWIN h, int focussable) {
    if (BUTTON_Obj* b = button(h)) {
        if (focussable) {
            b->Widget.State |= WIDGET_STATE_FOCUSSABLE;
        } else {
            b->Widget.State &= ~static_cast<unsigned>(WIDGET_STATE_FOCUSSABLE);
        }
    }
}
