// The kit's static text.

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "gui/DrawContext.h"
#include "gui/TEXT.h"
#include "gui/WindowManager.h"

namespace {

// Owns the characters that pText in the base record points to, so pText must be set again after
// every change of the string.
struct TextRecord : TEXT_Obj {
    std::string text;
};

TextRecord* record(WM_HWIN h) {
    gui::Window* w = gui::windowManager().find(h);
    if (w == nullptr || w->kind != gui::WindowKind::Text) return nullptr;
    // The window holds the record as an untyped pointer to its TEXT_Obj part, so the cast has to
    // go back through TEXT_Obj before stepping down to TextRecord. The kind check above keeps
    // other widgets' records from being cast this way.
    return static_cast<TextRecord*>(static_cast<TEXT_Obj*>(w->object.get()));
}

void callback(WM_MESSAGE* msg) {
    TextRecord* t = msg ? record(msg->hWin) : nullptr;
    if (t == nullptr || msg->MsgId != WM_PAINT) {
        WM_DefaultProc(msg);
        return;
    }
    gui::DrawContext& dc = gui::context();
    const GUI_COLOR colour = dc.color();
    const GUI_FONT* font = dc.font();
    // Transparent mode leaves the pixels between the strokes alone. The draw context is shared, so
    // the mode, colour and font found here are put back after drawing.
    const int mode = dc.setTextMode(GUI_TEXTMODE_TRANS);
    dc.setColor(t->TextColor);
    dc.setFont(t->pFont);
    GUI_RECT client;
    dc.clientRect(&client);
    dc.drawStringInRect(t->pText, client, t->Align);
    dc.setColor(colour);
    dc.setFont(font);
    dc.setTextMode(mode);
}

}  // namespace

WM_HWIN TEXT_CreateEx(int x0, int y0, int xSize, int ySize, WM_HWIN parent, int winFlags, int exFlags, int id,
                      const char* text) {
    auto r = std::make_shared<TextRecord>();
    r->Widget = WIDGET{id, 0};
    r->pFont = &GUI_Font16_ASCII;
    r->TextColor = GUI_BLACK;
    // The alignment travels in exFlags; TEXT_CreateAsChild passes its align argument here.
    r->Align = exFlags;
    r->text = text ? text : "";
    r->pText = r->text.data();
    // This pointer shares ownership with r but yields the TEXT_Obj address, which is what record
    // and GUI_ALLOC_h2p hand on. Releasing the last owner still destroys the whole TextRecord,
    // string included.
    std::shared_ptr<void> object(r, static_cast<TEXT_Obj*>(r.get()));
    // A text has no background of its own.
    const unsigned flags = static_cast<unsigned>(winFlags) | WM_CF_HASTRANS;
    return gui::windowManager().createWidget(x0, y0, xSize, ySize, parent, flags, callback,
                                             gui::WindowKind::Text, id, std::move(object));
}

WM_HWIN TEXT_CreateAsChild(int x0, int y0, int xSize, int ySize, WM_HWIN parent, int id, int flags,
                           const char* text, int align) {
    return TEXT_CreateEx(x0, y0, xSize, ySize, parent, flags, align, id, text);
}

void TEXT_SetText(WM_HWIN h, const char* string) {
    if (TextRecord* t = record(h)) {
        t->text = string ? string : "";
        // Assigning may move the characters to another buffer, so the old pointer must not be
        // kept.
        t->pText = t->text.data();
        WM_InvalidateWindow(h);
    }
}

void TEXT_GetText(WM_HWIN h, char* buffer, int maxLength) {
    if (buffer == nullptr || maxLength <= 0) return;
    // Ending the buffer before the lookup gives the caller an empty string when the handle is not
    // a text.
    buffer[0] = '\0';
    const TextRecord* t = record(h);
    if (t == nullptr) return;
    // One byte is kept for the terminator: with maxLength 5, "Preset" comes out as "Pres".
    const std::size_t n = std::min(t->text.size(), static_cast<std::size_t>(maxLength - 1));
    std::memcpy(buffer, t->text.data(), n);
    buffer[n] = '\0';
}

void TEXT_SetFont(WM_HWIN h, const GUI_FONT* font) {
    // A null font is ignored and the current one stays, so painting still has a font to set.
    if (TextRecord* t = record(h); t != nullptr && font != nullptr) {
        t->pFont = font;
        WM_InvalidateWindow(h);
    }
}

void TEXT_SetTextColor(WM_HWIN h, GUI_COLOR colour) {
    if (TextRecord* t = record(h)) {
        t->TextColor = colour;
        WM_InvalidateWindow(h);
    }
}

void TEXT_SetTextAlign(WM_HWIN h, int align) {
    if (TextRecord* t = record(h)) {
        t->Align = align;
        WM_InvalidateWindow(h);
    }
}
