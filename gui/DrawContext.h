#pragma once
// The kit's drawing state and primitives: colours, font, text and draw modes,
// pen size, the origin of the window being painted and what of the screen it
// may draw (its clip rectangles and an optional user limit). Every primitive
// is clipped here and ends in the display driver's span, rectangle and bitmap
// calls.

#include <vector>

#include "gui/GUI.h"
#include "gui/GUIContext.h"
#include "gui/Region.h"

namespace gui {

class DrawContext {
public:
    void reset();

    // What a window's paint may change and what the next paint must not
    // inherit: colours, draw and text modes, pen size and font.
    struct Settings {
        GUI_COLOR color, bkColor;
        int textMode, penSize;
        const GUI_FONT* font;
        GUI_CONTEXT kitContext;
    };
    Settings settings() const;
    void restore(const Settings& s);
    // The settings every window's paint starts from: white on black, normal
    // modes, pen 1, the 16-pixel font.
    void defaultSettings();

    // Painting a window: origin and what may be drawn, in screen coordinates.
    void beginWindow(int orgX, int orgY, int xSize, int ySize, const std::vector<Rect>* clip);
    void endWindow();
    const GUI_RECT* setUserClip(const GUI_RECT* windowRect);

    void setColor(GUI_COLOR c);
    void setBkColor(GUI_COLOR c);
    GUI_COLOR color() const { return color_; }
    GUI_COLOR bkColor() const { return bkColor_; }
    int setTextMode(int mode);
    int textMode() const { return textMode_; }
    int setPenSize(int size);
    int penSize() const { return penSize_; }
    const GUI_FONT* setFont(const GUI_FONT* font);
    const GUI_FONT* font() const { return font_; }
    void clientRect(GUI_RECT* r) const;

    // Window coordinates, inclusive corners.
    void fillRect(int x0, int y0, int x1, int y1);
    void clearRect(int x0, int y0, int x1, int y1);  // in the background colour
    void clear();
    void drawFrame(int x0, int y0, int x1, int y1);
    void drawBitmap(const GUI_BITMAP* bitmap, int x, int y);

    // Text from its cell's top left; returns the x after the last character.
    int drawText(const char* text, int length, int x, int y);
    void drawStringAt(const char* text, int x, int y);
    void drawStringInRect(const char* text, const GUI_RECT& r, int align);
    int textWidth(const char* text, int length) const;

private:
    // Calls f(x0, y0, x1, y1) with each screen rectangle of r (screen
    // coordinates) that may be drawn.
    template <typename F>
    void forEachClip(Rect r, F f) const;
    void drawGlyph(const GUI_FONT_GLYPH& g, const unsigned char* coverage, int cellX, int cellY);

    GUI_COLOR color_ = GUI_WHITE;
    GUI_COLOR bkColor_ = GUI_BLACK;
    int textMode_ = GUI_TEXTMODE_NORMAL;
    int penSize_ = 1;
    const GUI_FONT* font_ = nullptr;
    int xSize_ = 800, ySize_ = 600;
    const std::vector<Rect>* clip_ = nullptr;  // null: the whole screen
    Rect userClip_{};
    bool hasUserClip_ = false;
    Rect textClip_{};  // limit of GUI_DispStringInRect while it draws
    bool hasTextClip_ = false;
};

DrawContext& context();

}  // namespace gui
