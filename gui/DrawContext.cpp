/*
 * Turns drawing calls in window coordinates into clipped calls to the display driver. beginWindow
 * sets the origin, size and clip list; the primitives add GUI_OrgX and GUI_OrgY and pass screen
 * rectangles through forEachClip, which hands on the visible parts. Colours are held both as
 * GUI_COLOR members and as indices in GUI_Context, and the setters change the two together. Partly
 * covered glyph pixels are mixed with what is already there, so backgrounds must be drawn before
 * text. The clip list is held by pointer and must live until endWindow or the next beginWindow.
 */
#include "gui/DrawContext.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "display/LCDDriver.h"
#include "gui/GUIContext.h"
#include "gui/Region.h"

GUI_CONTEXT GUI_Context{};
int GUI_OrgX = 0;
int GUI_OrgY = 0;

namespace gui {
namespace {

// Corners are inclusive, so this is 800 by 600 pixels.
constexpr Rect kScreen{0, 0, 799, 599};

// Mixes two colour indices channel by channel; alpha 0..255 weighs `fg`.
unsigned blend(unsigned fg, unsigned bg, unsigned alpha) {
    // Adding 127 rounds to the nearest step instead of down. With f 31, b 0 and alpha 128 this is
    // (3968 + 127) / 255 = 16; alpha 255 gives exactly f and alpha 0 exactly b.
    auto mix = [alpha](unsigned f, unsigned b) { return (f * alpha + b * (255 - alpha) + 127) / 255; };
    const unsigned r = mix(fg & 0x1F, bg & 0x1F);
    const unsigned g = mix((fg >> 5) & 0x3F, (bg >> 5) & 0x3F);
    // The top channel is not masked, so both indices must fit in 16 bits.
    const unsigned b = mix(fg >> 11, bg >> 11);
    return r | (g << 5) | (b << 11);
}

// Runs `draw` with the driver's colour and mode set, then puts them back.
template <typename F>
void withDriverState(unsigned index, int mode, F draw) {
    // The whole GUI_Context is saved, so any change that draw makes to it is undone as well.
    const GUI_CONTEXT saved = GUI_Context;
    GUI_Context.ColorIndex = index;
    GUI_Context.DrawMode = mode;
    draw();
    GUI_Context = saved;
}

}  // namespace

DrawContext& context() {
    static DrawContext c;
    return c;
}

void DrawContext::reset() {
    *this = DrawContext{};
    // Needed after the assignment: a fresh object has a null font, which text drawing would
    // dereference, and GUI_Context lies outside the object.
    defaultSettings();
    GUI_OrgX = GUI_OrgY = 0;
}

DrawContext::Settings DrawContext::settings() const {
    return Settings{color_, bkColor_, textMode_, penSize_, font_, GUI_Context};
}

// Sets the members directly, since the saved GUI_Context already holds the matching indices and
// draw mode. Origin, window size and clips are not part of the settings and stay as they are.
void DrawContext::restore(const Settings& s) {
    color_ = s.color;
    bkColor_ = s.bkColor;
    textMode_ = s.textMode;
    penSize_ = s.penSize;
    font_ = s.font;
    GUI_Context = s.kitContext;
}

void DrawContext::defaultSettings() {
    restore(Settings{GUI_WHITE, GUI_BLACK, GUI_TEXTMODE_NORMAL, 1, &GUI_Font16_ASCII,
                     GUI_CONTEXT{GUI_Color2Index(GUI_WHITE), GUI_Color2Index(GUI_BLACK), GUI_DRAWMODE_NORMAL}});
}

void DrawContext::beginWindow(int orgX, int orgY, int xSize, int ySize, const std::vector<Rect>* clip) {
    GUI_OrgX = orgX;
    GUI_OrgY = orgY;
    xSize_ = xSize;
    ySize_ = ySize;
    clip_ = clip;
    // A limit set during one window's paint must not cut the next window.
    hasUserClip_ = false;
}

void DrawContext::endWindow() { beginWindow(0, 0, 800, 600, nullptr); }

const GUI_RECT* DrawContext::setUserClip(const GUI_RECT* windowRect) {
    static GUI_RECT previous;
    const bool had = hasUserClip_;
    if (had) previous = toGuiRect(rectShifted(userClip_, -GUI_OrgX, -GUI_OrgY));
    hasUserClip_ = windowRect != nullptr;
    if (windowRect != nullptr) {
        // Kept in screen coordinates, as forEachClip needs it: with the origin at 100, a left edge
        // of 10 is stored as 110.
        userClip_ = rectShifted(toRect(*windowRect), GUI_OrgX, GUI_OrgY);
    }
    return had ? &previous : nullptr;
}

void DrawContext::setColor(GUI_COLOR c) {
    color_ = c;
    GUI_Context.ColorIndex = GUI_Color2Index(c);
}

void DrawContext::setBkColor(GUI_COLOR c) {
    bkColor_ = c;
    GUI_Context.BkColorIndex = GUI_Color2Index(c);
}

int DrawContext::setTextMode(int mode) {
    const int previous = textMode_;
    textMode_ = mode;
    // The text mode doubles as the driver's draw mode, so a mode left set here also affects later
    // fills and bitmaps.
    GUI_Context.DrawMode = mode;
    return previous;
}

int DrawContext::setPenSize(int size) {
    const int previous = penSize_;
    penSize_ = std::max(1, size);
    return previous;
}

const GUI_FONT* DrawContext::setFont(const GUI_FONT* font) {
    const GUI_FONT* previous = font_;
    // Null leaves the font alone and so merely asks for the current one.
    if (font != nullptr) font_ = font;
    return previous;
}

void DrawContext::clientRect(GUI_RECT* r) const {
    if (r != nullptr) *r = toGuiRect(Rect{0, 0, xSize_ - 1, ySize_ - 1});
}

// Narrows r by the screen, the user limit and the text limit, then cuts it against each window
// clip. The clips must not overlap: a shared pixel would be inverted twice in XOR mode, and glyph
// edges would be mixed twice.
template <typename F>
void DrawContext::forEachClip(Rect r, F f) const {
    r = rectIntersection(r, kScreen);
    if (hasUserClip_) r = rectIntersection(r, userClip_);
    if (hasTextClip_) r = rectIntersection(r, textClip_);
    if (rectEmpty(r)) return;
    // A null list and an empty one differ: null allows the whole remaining rectangle, while an
    // empty list draws nothing.
    if (clip_ == nullptr) {
        f(r.x0, r.y0, r.x1, r.y1);
        return;
    }
    for (const Rect& c : *clip_) {
        const Rect o = rectIntersection(r, c);
        if (!rectEmpty(o)) f(o.x0, o.y0, o.x1, o.y1);
    }
}

void DrawContext::fillRect(int x0, int y0, int x1, int y1) {
    forEachClip(Rect{x0 + GUI_OrgX, y0 + GUI_OrgY, x1 + GUI_OrgX, y1 + GUI_OrgY},
                [](int a, int b, int c, int d) { LCD_L0_FillRect(a, b, c, d); });
}

void DrawContext::clearRect(int x0, int y0, int x1, int y1) {
    // Normal mode is forced so that a clear sets the background colour even while XOR or
    // transparent text mode is on.
    withDriverState(GUI_Context.BkColorIndex, GUI_DRAWMODE_NORMAL, [&] { fillRect(x0, y0, x1, y1); });
}

void DrawContext::clear() {
    if (clip_ == nullptr) {
        // Outside a paint the whole screen is the window.
        clearRect(-GUI_OrgX, -GUI_OrgY, 799 - GUI_OrgX, 599 - GUI_OrgY);
        return;
    }
    clearRect(0, 0, xSize_ - 1, ySize_ - 1);
}

void DrawContext::drawFrame(int x0, int y0, int x1, int y1) {
    const int t = penSize_;
    fillRect(x0, y0, x1, y0 + t - 1);
    fillRect(x0, y1 - t + 1, x1, y1);
    // The sides leave out the rows of the top and bottom bars, so no corner is drawn twice. For a
    // frame from 0 to 9 with pen 2, the bars take rows 0-1 and 8-9 and the sides rows 2-7.
    fillRect(x0, y0 + t, x0 + t - 1, y1 - t);
    fillRect(x1 - t + 1, y0 + t, x1, y1 - t);
}

void DrawContext::drawBitmap(const GUI_BITMAP* bitmap, int x, int y) {
    if (bitmap == nullptr || bitmap->pData == nullptr) return;
    const int bpp = bitmap->BitsPerPixel;
    unsigned short trans[256];
    const unsigned short* table = nullptr;
    bool hasTrans = false;
    // Palettes colour fields of up to 8 bits; 16-bit fields are colour
    // indices themselves.
    if (bpp <= 8 && bitmap->pPal != nullptr && bitmap->pPal->pPalEntries != nullptr) {
        // Never takes more entries than a field can address: a 4-bit bitmap uses at most 16,
        // however long its palette is.
        const int n = std::min(bitmap->pPal->NumEntries, 1 << bpp);
        for (int i = 0; i < n; ++i) trans[i] = static_cast<unsigned short>(GUI_Color2Index(bitmap->pPal->pPalEntries[i]));
        // Field values beyond the palette draw as index 0 instead of reading unset memory.
        for (int i = n; i < 256; ++i) trans[i] = 0;
        table = trans;
        hasTrans = bitmap->pPal->HasTrans != 0;
    } else if (bpp < 8) {
        return;  // fields without colours
    }
    const int x0 = x + GUI_OrgX, y0 = y + GUI_OrgY;
    // Transparency is added to the current mode rather than replacing it.
    const int mode = hasTrans ? (GUI_Context.DrawMode | GUI_DRAWMODE_TRANS) : GUI_Context.DrawMode;
    withDriverState(GUI_Context.ColorIndex, mode, [&] {
        forEachClip(Rect{x0, y0, x0 + bitmap->XSize - 1, y0 + bitmap->YSize - 1}, [&](int a, int b, int c, int d) {
            // Skips the rows above the clip: for a bitmap at y 100 and a clip starting at 110, the
            // data begins 10 lines in.
            const unsigned char* data = bitmap->pData + static_cast<long>(b - y0) * bitmap->BytesPerLine;
            // Hidden columns cannot be skipped by moving the data pointer, as a pixel may start
            // inside a byte. The left edge therefore stays x0 and the number of hidden pixels goes
            // along as diff: 30 for a clip at 130 and x0 at 100.
            LCD_L0_DrawBitmap(x0, b, c - a + 1, d - b + 1, bpp, bitmap->BytesPerLine, data, a - x0, table);
        });
    });
}

int DrawContext::textWidth(const char* text, int length) const {
    int width = 0;
    for (int i = 0; i < length && text[i] != '\0'; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Characters the font lacks add no width, just as drawText skips them; the two must agree
        // or aligned text would be off.
        if (c >= font_->firstChar && c <= font_->lastChar) width += font_->glyphs[c - font_->firstChar].advance;
    }
    return width;
}

void DrawContext::drawGlyph(const GUI_FONT_GLYPH& g, const unsigned char* coverage, int cellX, int cellY) {
    const int gx = cellX + g.xOff + GUI_OrgX, gy = cellY + g.yOff + GUI_OrgY;
    const unsigned fg = GUI_Context.ColorIndex;
    const std::uint32_t fgWord = LCD_IndexToPixel(fg);
    const bool xorMode = (textMode_ & GUI_TEXTMODE_XOR) != 0;
    // Whole rows of the glyph are read, mixed and written back in one call
    // each: text is drawn often and a call per pixel would dominate.
    std::uint32_t row[256];
    forEachClip(Rect{gx, gy, gx + g.w - 1, gy + g.h - 1}, [&](int a, int b, int c, int d) {
        // A run is limited to the size of the row buffer.
        const int n = std::min(c - a + 1, 256);
        for (int y = b; y <= d; ++y) {
            // Coverage has one byte per pixel and g.w bytes per row. Two rows down and three
            // columns in, a glyph 8 wide is read from offset + 19.
            const unsigned char* line = coverage + g.offset + (y - gy) * g.w + (a - gx);
            LCD_L0_ReadPixelWords(a, y, n, row);
            bool changed = false;
            for (int i = 0; i < n; ++i) {
                const unsigned alpha = line[i];
                if (alpha == 0) continue;
                changed = true;
                if (xorMode) {
                    // Inversion cannot be partial, so only pixels at least about half covered are
                    // inverted. Subtracting from 0xFFFF flips all 16 bits of the index, and a
                    // second pass restores the pixel.
                    if (alpha >= 128) row[i] = LCD_IndexToPixel(0xFFFFu - LCD_PixelToIndex(row[i]));
                } else if (alpha == 255) {
                    row[i] = fgWord;
                } else {
                    row[i] = LCD_IndexToPixel(blend(fg, LCD_PixelToIndex(row[i]), alpha));
                }
            }
            // Rows without any covered pixel are not written back.
            if (changed) LCD_L0_WritePixelWords(a, y, n, row);
        }
    });
}

int DrawContext::drawText(const char* text, int length, int x, int y) {
    const GUI_FONT& f = *font_;
    for (int i = 0; i < length && text[i] != '\0'; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < f.firstChar || c > f.lastChar) continue;
        const GUI_FONT_GLYPH& g = f.glyphs[c - f.firstChar];
        // In normal mode the cell is first filled with the background.
        if (textMode_ == GUI_TEXTMODE_NORMAL && g.advance > 0) clearRect(x, y, x + g.advance - 1, y + f.YSize - 1);
        // Drawn after the cell is cleared, with both starting from the same x; only then does x
        // move on by the advance.
        drawGlyph(g, f.coverage, x, y);
        x += g.advance;
    }
    return x;
}

void DrawContext::drawStringAt(const char* text, int x, int y) {
    if (text == nullptr) return;
    // Each line starts again at x, one font height lower.
    while (true) {
        const char* end = std::strchr(text, '\n');
        const int length = end ? static_cast<int>(end - text) : static_cast<int>(std::strlen(text));
        drawText(text, length, x, y);
        if (end == nullptr) return;
        text = end + 1;
        y += font_->YSize;
    }
}

void DrawContext::drawStringInRect(const char* text, const GUI_RECT& r, int align) {
    if (text == nullptr) return;
    int lines = 1;
    for (const char* p = text; *p; ++p) lines += *p == '\n';
    const int height = lines * font_->YSize;
    int y = r.y0;
    switch (align & GUI_TA_VERTICAL) {
        case GUI_TA_BOTTOM: y = r.y1 - height + 1; break;
        // A 16-pixel line in rows 0 to 39 starts at (40 - 16) / 2 = 12. Text higher than the
        // rectangle starts above it and is cut by the limit set below.
        case GUI_TA_VCENTER: y = r.y0 + (r.y1 - r.y0 + 1 - height) / 2; break;
        default: break;
    }
    // The text stays inside the rectangle.
    const bool had = hasTextClip_;
    const Rect saved = textClip_;
    const Rect limit = rectShifted(toRect(r), GUI_OrgX, GUI_OrgY);
    // An outer text limit stays in force, so the new one can only narrow it.
    textClip_ = had ? rectIntersection(saved, limit) : limit;
    hasTextClip_ = true;
    while (true) {
        const char* end = std::strchr(text, '\n');
        const int length = end ? static_cast<int>(end - text) : static_cast<int>(std::strlen(text));
        // Measured per line, so each line is centred or right-aligned on its own.
        const int width = textWidth(text, length);
        int x = r.x0;
        switch (align & GUI_TA_HORIZONTAL) {
            case GUI_TA_RIGHT: x = r.x1 - width + 1; break;
            case GUI_TA_HCENTER: x = r.x0 + (r.x1 - r.x0 + 1 - width) / 2; break;
            default: break;
        }
        drawText(text, length, x, y);
        if (end == nullptr) break;
        text = end + 1;
        y += font_->YSize;
    }
    textClip_ = saved;
    hasTextClip_ = had;
}

}  // namespace gui
