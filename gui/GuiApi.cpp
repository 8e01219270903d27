// The kit's drawing, text and running interface over the draw context and
// the window manager.

#include <cstdio>
#include <cstring>

#include "display/GUIPort.h"
#include "display/LCDDriver.h"
#include "gui/DrawContext.h"
#include "gui/GUI.h"
#include "gui/Region.h"
#include "gui/WindowManager.h"

using gui::context;

// Sets up the display driver and the port layer first, then resets the draw context and the window
// manager. Returns 0 in every case.
int GUI_Init(void) {
    LCD_L0_Init();
    GUI_X_Init();
    context().reset();
    gui::windowManager().reset();
    return 0;
}

int GUI_Exec(void) { return gui::windowManager().exec() ? 1 : 0; }

// Runs the kit in rounds of one GUI_Exec and a wait of 5, so windows keep working during the
// delay. The division drops the remainder: a period of 12 gives two rounds, and one below 5 gives
// none, so GUI_Exec is not called at all. Time spent in GUI_Exec comes on top of the waits.
void GUI_Delay(int period) {
    for (int i = 0; i < period / 5; ++i) {
        GUI_Exec();
        GUI_X_Delay(5);
    }
}

void GUI_TOUCH_StoreStateEx(const GUI_PID_STATE* state) {
    if (state != nullptr) gui::windowManager().storeTouch(*state);
}

// Red lands in bits 0-4, green in bits 5-10 and blue in bits 11-15, each channel losing its low
// bits. 0x00FF8040 gives red 8, green 32 and blue 31, so 0xFC08. Bits above 23 are ignored, so
// GUI_INVALID_COLOR converts like white.
unsigned GUI_Color2Index(GUI_COLOR c) {
    const unsigned r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    return (r >> 3) | ((g >> 2) << 5) | ((b >> 3) << 11);
}

GUI_COLOR GUI_Index2Color(unsigned index) {
    // Each channel's bits repeated into the low bits, so that full scale
    // stays full scale.
    const unsigned r5 = index & 0x1F, g6 = (index >> 5) & 0x3F, b5 = (index >> 11) & 0x1F;
    // A red of 16 becomes 128 | 4 = 132, and a green of 32 becomes 128 | 2 = 130. The original
    // bits stay on top, so GUI_Color2Index gives the same index back.
    const unsigned r = (r5 << 3) | (r5 >> 2), g = (g6 << 2) | (g6 >> 4), b = (b5 << 3) | (b5 >> 2);
    return r | (g << 8) | (b << 16);
}

void GUI_SetColor(GUI_COLOR colour) { context().setColor(colour); }
void GUI_SetBkColor(GUI_COLOR colour) { context().setBkColor(colour); }
GUI_COLOR GUI_GetColor(void) { return context().color(); }
GUI_COLOR GUI_GetBkColor(void) { return context().bkColor(); }
// Shares the context's one foreground colour with GUI_SetColor, so whichever is called last wins.
void LCD_SetColor(GUI_COLOR colour) { context().setColor(colour); }
void LCD_SetBkColor(GUI_COLOR colour) { context().setBkColor(colour); }
int GUI_SetTextMode(int mode) { return context().setTextMode(mode); }
int GUI_GetTextMode(void) { return context().textMode(); }
int GUI_SetPenSize(int size) { return context().setPenSize(size); }
int GUI_GetPenSize(void) { return context().penSize(); }

void GUI_Clear(void) { context().clear(); }
void GUI_FillRect(int x0, int y0, int x1, int y1) { context().fillRect(x0, y0, x1, y1); }

void GUI_FillRectEx(const GUI_RECT* rect) {
    if (rect != nullptr) context().fillRect(rect->x0, rect->y0, rect->x1, rect->y1);
}

void GUI_DrawRect(int x0, int y0, int x1, int y1) { context().drawFrame(x0, y0, x1, y1); }

void GUI_DrawRectEx(const GUI_RECT* rect) {
    if (rect != nullptr) context().drawFrame(rect->x0, rect->y0, rect->x1, rect->y1);
}

// The row comes first here, unlike in the other shapes. Both ends belong to the line, as fillRect
// takes inclusive corners.
void GUI_DrawHLine(int y, int x0, int x1) { context().fillRect(x0, y, x1, y); }
void GUI_DrawVLine(int x, int y0, int y1) { context().fillRect(x, y0, x, y1); }
void GUI_DrawPixel(int x, int y) { context().fillRect(x, y, x, y); }
void GUI_DrawBitmap(const GUI_BITMAP* bitmap, int x, int y) { context().drawBitmap(bitmap, x, y); }

const GUI_FONT* GUI_SetFont(const GUI_FONT* font) { return context().setFont(font); }
const GUI_FONT* GUI_GetFont(void) { return context().font(); }
void GUI_DispStringAt(const char* text, int x, int y) { context().drawStringAt(text, x, y); }

void GUI_DispStringHCenterAt(const char* text, int x, int y) {
    if (text == nullptr) return;
    // Halving drops the odd pixel: a text 25 pixels wide starts 12 to the left of x.
    context().drawStringAt(text, x - GUI_GetStringDistX(text) / 2, y);
}

// A null rectangle stands for the whole client area of the current window.
void GUI_DispStringInRect(const char* text, GUI_RECT* rect, int align) {
    if (rect == nullptr) {
        GUI_RECT client;
        context().clientRect(&client);
        context().drawStringInRect(text, client, align);
        return;
    }
    context().drawStringInRect(text, *rect, align);
}

void GUI_DispDecAt(long value, int x, int y, unsigned char digits) {
    // Sign, then at least `digits` digits with leading zeros.
    char text[48];
    // Subtracting in unsigned arithmetic also gives the right magnitude for the lowest long, whose
    // negation would overflow as a signed value.
    const unsigned long magnitude = value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    // Capping the width at 20 keeps sign, digits and terminator well inside the 48 bytes. The
    // width is a minimum and does not count the sign: -7 with 3 digits gives "-007", and 1234 with
    // 2 digits stays "1234".
    const int width = digits < 20 ? digits : 20;
    std::snprintf(text, sizeof text, "%s%0*lu", value < 0 ? "-" : "", width, magnitude);
    context().drawStringAt(text, x, y);
}

int GUI_GetStringDistX(const char* text) {
    return text == nullptr ? 0 : context().textWidth(text, static_cast<int>(std::strlen(text)));
}

// The result starts at 0, 0 and has inclusive corners, hence the -1 on both sizes. A null text has
// width 0 and so x1 = -1, which rectEmpty counts as empty. The count is cut to the string's length
// so that measuring stops at its end.
void GUI_GetTextExtend(GUI_RECT* rect, const char* text, int maxChars) {
    if (rect == nullptr) return;
    const int length = text == nullptr ? 0 : static_cast<int>(std::strlen(text));
    const int width = text == nullptr ? 0 : context().textWidth(text, maxChars < length ? maxChars : length);
    *rect = GUI_RECT{0, 0, static_cast<short>(width - 1), static_cast<short>(context().font()->YSize - 1)};
}

int GUI_GetYSizeOfFont(const GUI_FONT* font) { return font != nullptr ? font->YSize : 0; }
int GUI_GetFontDistY(void) { return context().font()->YSize; }

void GUI_GetClientRect(GUI_RECT* rect) { context().clientRect(rect); }

void GUI_MoveRect(GUI_RECT* rect, int dx, int dy) {
    if (rect == nullptr) return;
    rect->x0 = static_cast<short>(rect->x0 + dx);
    rect->x1 = static_cast<short>(rect->x1 + dx);
    rect->y0 = static_cast<short>(rect->y0 + dy);
    rect->y1 = static_cast<short>(rect->y1 + dy);
}

// Corners are inclusive, so rectangles sharing a single edge pixel intersect: 0..9 and 9..20 do,
// 0..9 and 10..20 do not. A null argument gives 0.
int GUI_RectsIntersect(const GUI_RECT* a, const GUI_RECT* b) {
    return a != nullptr && b != nullptr && !gui::rectEmpty(gui::rectIntersection(gui::toRect(*a), gui::toRect(*b)));
}

int GUI_GetScreenSizeX(void) { return 800; }
int GUI_GetScreenSizeY(void) { return 600; }
int LCD_GetXSize(void) { return 800; }
int LCD_GetYSize(void) { return 600; }
