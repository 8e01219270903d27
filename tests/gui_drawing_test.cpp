// The window kit's drawing and widgets: fonts and text extents, alignment in
// a rectangle, text modes, frames, bitmaps with palettes, buttons, texts and
// frame windows, read back from the panel. Also writes the kit's test screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "KitFixture.h"
#include "gui/BUTTON.h"
#include "gui/FRAMEWIN.h"
#include "gui/TEXT.h"

namespace {

// Draws through the GUI, window and widget calls, then compares single pixels or whole areas of
// the panel with the expected colours, which word() turns into the panel's form. Direct drawing
// calls are checked straight away, while a changed or invalidated window has to go through
// GUI_Exec() before its pixels are read. Font, colours, text mode and pen size are global settings
// that last from call to call, so a test sets the ones its result depends on. Two small window
// callbacks and the global leftover let a test decide what one window's paint leaves behind for
// the next.
const GUI_FONT* const kFonts[] = {&GUI_Font8_ASCII,  &GUI_Font16_ASCII,  &GUI_Font16B_ASCII, &GUI_Font24_ASCII,
                                  &GUI_Font24B_ASCII, &GUI_Font32_ASCII, &GUI_Font32B_ASCII};

// The box of pixels on the panel that differ from `background`, in the
// rectangle (x0, y0)-(x1, y1).
struct Box {
    // Starts inside out, so the first differing pixel sets all four edges. If nothing differs, x1
    // stays -1, which the tests below use as the sign of an empty area.
    int x0 = 10000, y0 = 10000, x1 = -1, y1 = -1;
};

class Drawing : public KitFixture {
protected:
    // Both corners are included in the scan. A pixel counts as soon as its word differs from the
    // background's, so the blended edge of a glyph is ink too.
    Box ink(int x0, int y0, int x1, int y1, GUI_COLOR background) const {
        Box b;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (panel(x, y) != word(background)) {
                    b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
                    b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
                }
        return b;
    }
    // Leaves c behind as the current background colour, so a test that wants another colour behind
    // its text must set it after this call.
    void clearScreen(GUI_COLOR c) {
        GUI_SetBkColor(c);
        GUI_Clear();
    }
};

TEST_F(Drawing, FontsHaveTheirHeightsAndProportionalWidths) {
    // Runs parallel to kFonts: entry i is the height of font i, so both lists must change
    // together.
    const int heights[] = {8, 16, 16, 24, 24, 32, 32};
    for (int i = 0; i < 7; ++i) {
        const GUI_FONT* f = kFonts[i];
        GUI_SetFont(f);
        EXPECT_EQ(GUI_GetYSizeOfFont(f), heights[i]) << f->name;
        // The width of a string is the sum of its characters' advances.
        int sum = 0;
        // The glyph table begins at firstChar, so a character's index is its code minus firstChar.
        for (const char* p = "Preset 12"; *p; ++p) sum += f->glyphs[*p - f->firstChar].advance;
        EXPECT_EQ(GUI_GetStringDistX("Preset 12"), sum) << f->name;
        // Both strings have four letters, so a font with one fixed width would fail here.
        EXPECT_LT(GUI_GetStringDistX("iiii"), GUI_GetStringDistX("WWWW")) << f->name;
        GUI_RECT r;
        // The last argument limits the measurement to the first six characters, "Preset". The
        // rectangle includes its last column and row, hence the + 1 in the checks.
        GUI_GetTextExtend(&r, "Preset 12", 6);
        EXPECT_EQ(r.x1 - r.x0 + 1, GUI_GetStringDistX("Preset")) << f->name;
        EXPECT_EQ(r.y1 - r.y0 + 1, heights[i]) << f->name;
        // Every glyph stays within the line.
        for (int c = f->firstChar; c <= f->lastChar; ++c) {
            const GUI_FONT_GLYPH& g = f->glyphs[c - f->firstChar];
            // A glyph of height 0 has no rows that could leave the line.
            if (g.h == 0) continue;
            EXPECT_GE(g.yOff, 0) << f->name << " '" << char(c) << "'";
            EXPECT_LE(g.yOff + g.h, heights[i]) << f->name << " '" << char(c) << "'";
        }
    }
    GUI_SetFont(&GUI_Font16_ASCII);
    EXPECT_GT(GUI_GetStringDistX("M"), 0);
    EXPECT_LT(GUI_GetStringDistX("M"), GUI_GetStringDistX("MM"));
    GUI_SetFont(&GUI_Font16B_ASCII);
    // Measuring uses the current font, so the bold width is kept before switching to the plain
    // font of the same height.
    const int bold = GUI_GetStringDistX("Volume");
    GUI_SetFont(&GUI_Font16_ASCII);
    EXPECT_GT(bold, GUI_GetStringDistX("Volume"));
}

TEST_F(Drawing, StringsAlignInTheirRectangle) {
    GUI_SetFont(&GUI_Font24B_ASCII);
    // Here the first character is taken to be code 32, so 'H', code 72, is glyph 40.
    const GUI_FONT_GLYPH& g = GUI_Font24B_ASCII.glyphs['H' - 32];
    const int width = g.advance, height = 24;
    const GUI_RECT r{100, 100, 299, 199};
    // The rectangle is 200 by 100 pixels with inclusive ends. For the 24-pixel cell, bottom
    // alignment gives 199 - 24 + 1 = 176 and vertical centring gives 100 + (100 - 24) / 2 = 138.
    // The integer division puts an odd spare pixel to the right or below.
    struct Case {
        int align;
        int cellX, cellY;  // where the character cell must start
    } cases[] = {
        {GUI_TA_LEFT | GUI_TA_TOP, 100, 100},
        {GUI_TA_RIGHT | GUI_TA_TOP, 299 - width + 1, 100},
        {GUI_TA_HCENTER | GUI_TA_TOP, 100 + (200 - width) / 2, 100},
        {GUI_TA_LEFT | GUI_TA_BOTTOM, 100, 199 - height + 1},
        {GUI_TA_LEFT | GUI_TA_VCENTER, 100, 100 + (100 - height) / 2},
        {GUI_TA_HCENTER | GUI_TA_VCENTER, 100 + (200 - width) / 2, 100 + (100 - height) / 2},
    };
    GUI_SetTextMode(GUI_TEXTMODE_TRANS);
    GUI_SetColor(GUI_WHITE);
    for (const Case& c : cases) {
        clearScreen(GUI_BLACK);
        GUI_RECT rect = r;
        GUI_DispStringInRect("H", &rect, c.align);
        // Scans at least ten pixels beyond the rectangle on each side, so ink that strays outside
        // it widens the box and fails the comparison.
        const Box b = ink(90, 90, 310, 210, GUI_BLACK);
        EXPECT_EQ(b.x0, c.cellX + g.xOff) << c.align;
        EXPECT_EQ(b.y0, c.cellY + g.yOff) << c.align;
        // The cell is where the text is placed, while the ink starts xOff and yOff inside it and
        // spans w by h pixels. The equality needs glyph boxes that fit tightly, with ink in their
        // outermost rows and columns.
        EXPECT_EQ(b.x1, c.cellX + g.xOff + g.w - 1) << c.align;
        EXPECT_EQ(b.y1, c.cellY + g.yOff + g.h - 1) << c.align;
    }
    // Text never leaves its rectangle.
    clearScreen(GUI_BLACK);
    // Only 10 rows high, less than the 24-pixel font, so the text has to be cut off at the bottom
    // as well.
    GUI_RECT narrow{100, 100, 129, 109};
    GUI_DispStringInRect("WWWWWW", &narrow, GUI_TA_LEFT);
    const Box b = ink(0, 0, 400, 300, GUI_BLACK);
    EXPECT_GE(b.x0, 100);
    EXPECT_LE(b.x1, 129);
    EXPECT_LE(b.y1, 109);
}

TEST_F(Drawing, TextModesNormalTransparentAndXor) {
    GUI_SetFont(&GUI_Font32B_ASCII);
    const int w = GUI_GetStringDistX("A");
    // Normal: the cell is filled with the background colour.
    clearScreen(GUI_RED);
    // Set after the clear, so that the blue cell can be told from the red screen around it.
    GUI_SetBkColor(GUI_BLUE);
    GUI_SetColor(GUI_WHITE);
    GUI_SetTextMode(GUI_TEXTMODE_NORMAL);
    GUI_DispStringAt("A", 10, 10);
    EXPECT_EQ(panel(10, 10), word(GUI_BLUE));
    // The last pixel of the cell: 32 rows starting at 10 end at row 41. Column 10 + w is the first
    // one outside and must still be red.
    EXPECT_EQ(panel(10 + w - 1, 41), word(GUI_BLUE));
    EXPECT_EQ(panel(10 + w, 10), word(GUI_RED));
    // Transparent: only the glyph, its edges blended with what is beneath.
    clearScreen(GUI_RED);
    GUI_SetTextMode(GUI_TEXTMODE_TRANS);
    GUI_DispStringAt("A", 10, 10);
    EXPECT_EQ(panel(10, 10), word(GUI_RED));
    bool white = false, blended = false;
    for (int y = 10; y < 42; ++y)
        for (int x = 10; x < 10 + w; ++x) {
            const std::uint32_t p = panel(x, y);
            white |= p == word(GUI_WHITE);
            // A pixel that is neither pure text colour nor pure background can only come from
            // mixing the two.
            blended |= p != word(GUI_WHITE) && p != word(GUI_RED);
        }
    EXPECT_TRUE(white);
    EXPECT_TRUE(blended);  // anti-aliased edges
    // XOR twice restores the picture.
    GUI_SetTextMode(GUI_TEXTMODE_XOR);
    // Drawn at x = 100, away from the transparent letter still standing at x = 10.
    GUI_DispStringAt("A", 100, 10);
    EXPECT_NE(ink(100, 10, 100 + w, 42, GUI_RED).x1, -1);
    // Position, font and colour must match the first pass: applying the same value twice by XOR
    // gives back the original pixel.
    GUI_DispStringAt("A", 100, 10);
    EXPECT_EQ(ink(100, 10, 100 + w, 42, GUI_RED).x1, -1);
    GUI_SetTextMode(GUI_TEXTMODE_NORMAL);
}

TEST_F(Drawing, NumbersFramesAndPenSize) {
    clearScreen(GUI_BLACK);
    GUI_SetColor(GUI_WHITE);
    GUI_SetTextMode(GUI_TEXTMODE_TRANS);
    GUI_SetFont(&GUI_Font16_ASCII);
    // The value 7 shown with three digits must be padded with zeroes, so its ink has to end in the
    // same column as the string "007" drawn below.
    GUI_DispDecAt(7, 0, 0, 3);
    const Box zeroes = ink(0, 0, 100, 20, GUI_BLACK);
    // GUI_FillRect paints in the foreground colour, so black erases the number, and white has to
    // be set again before the string is drawn.
    GUI_SetColor(GUI_BLACK);
    GUI_FillRect(0, 0, 100, 20);
    GUI_SetColor(GUI_WHITE);
    GUI_DispStringAt("007", 0, 0);
    const Box text = ink(0, 0, 100, 20, GUI_BLACK);
    EXPECT_EQ(zeroes.x1, text.x1);

    clearScreen(GUI_BLACK);
    GUI_SetPenSize(3);
    GUI_DrawRect(10, 10, 49, 29);
    EXPECT_EQ(panel(10, 10), word(GUI_WHITE));
    // A pen of 3 grows inwards from the given corners: columns 10 to 12 and 47 to 49 are white, 13
    // and 46 are still black, and nothing reaches 50.
    EXPECT_EQ(panel(12, 12), word(GUI_WHITE));
    EXPECT_EQ(panel(13, 13), word(GUI_BLACK));
    EXPECT_EQ(panel(47, 27), word(GUI_WHITE));
    EXPECT_EQ(panel(46, 26), word(GUI_BLACK));
    EXPECT_EQ(panel(50, 30), word(GUI_BLACK));
    GUI_SetPenSize(1);
}

// What the window painted just before leaves set (none when null).
std::function<void()> leftover;

void leavesSettings(WM_MESSAGE* m) {
    if (m->MsgId != WM_PAINT) return WM_DefaultProc(m);
    // Calling an empty std::function throws, so the null case, used for the undisturbed first
    // paint, must be tested for.
    if (leftover) leftover();
}

// Chooses nothing: clears, writes and draws a frame in whatever is set.
void choosesNothing(WM_MESSAGE* m) {
    if (m->MsgId != WM_PAINT) return WM_DefaultProc(m);
    // These three calls between them depend on background, colour, font, text mode and pen size,
    // so a setting carried over from another window shows in the pixels. Setting any of them here
    // would hide that.
    GUI_Clear();
    GUI_DispStringAt("Ag", 2, 2);
    GUI_DrawRect(40, 2, 60, 20);
}

// A window's paint starts from the same settings whatever the window painted
// before it left set (a widget that clears without choosing its background
// turned grey after the set-control menu had painted), and painting leaves
// the caller's settings alone.
TEST_F(Drawing, EveryPaintStartsFromTheSameSettings) {
    struct Case {
        const char* name;
        std::function<void()> leave;
    };
    // Each entry changes a single setting, so the name in a failure message tells which one
    // leaked.
    const Case cases[] = {
        {"background colour", [] { GUI_SetBkColor(0x808080); }},
        {"colour", [] { GUI_SetColor(GUI_RED); }},
        {"font", [] { GUI_SetFont(&GUI_Font32B_ASCII); }},
        {"text mode", [] { GUI_SetTextMode(GUI_TEXTMODE_XOR); }},
        {"pen size", [] { GUI_SetPenSize(4); }},
    };
    leftover = nullptr;
    // The two windows do not overlap, so whatever changes in the second one comes from settings
    // and not from the first one's pixels.
    const WM_HWIN first = WM_CreateWindow(0, 0, 100, 40, WM_CF_SHOW, leavesSettings, 0);
    const WM_HWIN second = WM_CreateWindow(0, 50, 100, 40, WM_CF_SHOW, choosesNothing, 0);
    // Copies the 100 by 40 pixels of the second window, rows 50 to 89.
    auto shown = [&] {
        std::vector<std::uint32_t> p;
        for (int y = 50; y < 90; ++y)
            for (int x = 0; x < 100; ++x) p.push_back(panel(x, y));
        return p;
    };
    GUI_Exec();
    // The reference picture, taken while leftover is null and the first window changes no
    // settings.
    const std::vector<std::uint32_t> alone = shown();
    for (const Case& c : cases) {
        leftover = c.leave;
        WM_InvalidateWindow(first);
        // Both windows are invalidated so that the first one's paint, which runs leftover, happens
        // in the same GUI_Exec() as the second one's.
        WM_InvalidateWindow(second);
        GUI_Exec();
        // Compared inside EXPECT_TRUE, so a failure prints the case's name instead of 4000 pixel
        // values.
        EXPECT_TRUE(shown() == alone) << c.name << " carried over into the next paint";
    }

    // The second half looks at the caller's side: these three settings must survive a paint that
    // changes all of them.
    GUI_SetColor(GUI_RED);
    GUI_SetBkColor(GUI_BLUE);
    GUI_SetFont(&GUI_Font24_ASCII);
    leftover = [] {
        GUI_SetColor(GUI_GREEN);
        GUI_SetBkColor(GUI_WHITE);
        GUI_SetFont(&GUI_Font8_ASCII);
    };
    WM_InvalidateWindow(first);
    GUI_Exec();
    // The callback is a global and would otherwise outlast this test.
    leftover = nullptr;
    EXPECT_EQ(GUI_GetColor(), GUI_RED);
    EXPECT_EQ(GUI_GetBkColor(), GUI_BLUE);
    EXPECT_EQ(GUI_GetFont(), &GUI_Font24_ASCII);
}

TEST_F(Drawing, PaletteBitmapsWithATransparentColour) {
    static const GUI_COLOR colours[] = {GUI_BLACK, GUI_RED, GUI_GREEN, GUI_BLUE};
    // With HasTrans set, pixels of index 0 are skipped and the yellow screen shows through. The
    // opaque palette draws the same index in its own colour, black.
    static const GUI_LOGPALETTE transparent{4, 1, colours};
    static const GUI_LOGPALETTE opaque{4, 0, colours};
    // The leftmost pixel sits in the highest bits: 0x1B is 00 01 10 11.
    static const unsigned char pixels[] = {0x1B, 0x1B};  // 2 bpp: 0 1 2 3 / 0 1 2 3
    for (const GUI_LOGPALETTE* pal : {&transparent, &opaque}) {
        clearScreen(GUI_YELLOW);
        // Four pixels of 2 bits fill exactly one byte, so the bitmap is 4 wide, 2 high and 1 byte
        // per line.
        const GUI_BITMAP b{4, 2, 1, 2, pixels, pal, nullptr};
        GUI_DrawBitmap(&b, 20, 30);
        EXPECT_EQ(panel(20, 30), word(pal->HasTrans ? GUI_YELLOW : GUI_BLACK));
        EXPECT_EQ(panel(21, 31), word(GUI_RED));
        EXPECT_EQ(panel(22, 30), word(GUI_GREEN));
        EXPECT_EQ(panel(23, 31), word(GUI_BLUE));
        // Column 24 is the first one to the right of the bitmap and must be untouched.
        EXPECT_EQ(panel(24, 31), word(GUI_YELLOW));
    }
}

TEST_F(Drawing, ButtonsShowTheirLookAndNotifyTheirParent) {
    const WM_HWIN parent = recorder(0, 0, 800, 600);
    TestBitmap up(120, 100, 0x303030, GUI_LIGHTBLUE), down(120, 100, GUI_LIGHTBLUE, GUI_WHITE);
    const WM_HWIN b = BUTTON_CreateEx(100, 100, 120, 100, parent, WM_CF_SHOW | WM_CF_MEMDEV, 0, 77);
    // Index 0 is the released look and index 1 the pressed one. Their fill colours differ, so the
    // pixel at (110, 110) tells which is showing.
    BUTTON_SetBitmap(b, 0, &up.bitmap);
    BUTTON_SetBitmap(b, 1, &down.bitmap);
    BUTTON_SetText(b, "LOAD");
    GUI_Exec();
    EXPECT_EQ(panel(110, 110), word(0x303030));
    EXPECT_EQ(WM_GetId(b), 77);

    touch(150, 150, true);
    EXPECT_EQ(panel(110, 110), word(GUI_LIGHTBLUE));
    EXPECT_TRUE(BUTTON_IsPressed(b));
    touch(160, 150, true);  // moving inside is not a new click
    touch(160, 150, false);
    EXPECT_EQ(panel(110, 110), word(0x303030));
    auto n = notifications(parent);
    // Three touch events give two notifications, because the move from 150 to 160 adds none.
    ASSERT_EQ(n.size(), 2u);
    EXPECT_EQ(n[0].code, WM_NOTIFICATION_CLICKED);
    EXPECT_EQ(n[1].code, WM_NOTIFICATION_RELEASED);
    EXPECT_EQ(n[1].source, b);
    EXPECT_EQ(WM_GetFocussedWindow(), b);  // buttons take the focus unless told not to
    EXPECT_TRUE(WIDGET_GetState(b) & WIDGET_STATE_FOCUS);

    // A finger that slides off lets go without a release notification.
    received.clear();
    touch(150, 150, true);
    // (400, 400) is outside the button, which ends at (219, 199), so the press is dropped before
    // the finger is lifted.
    touch(400, 400, true);
    touch(400, 400, false);
    n = notifications(parent);
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0].code, WM_NOTIFICATION_CLICKED);
    EXPECT_FALSE(BUTTON_IsPressed(b));

    // State bits: 0x100 is the pressed look.
    BUTTON_SetState(b, BUTTON_STATE_PRESSED);
    GUI_Exec();
    EXPECT_EQ(panel(110, 110), word(GUI_LIGHTBLUE));
    // Despite its name this clears the bits it is given: the released look comes back, which it
    // would not if the pressed bit were the one kept.
    WIDGET_AndState(b, BUTTON_STATE_PRESSED);
    GUI_Exec();
    EXPECT_EQ(panel(110, 110), word(0x303030));
    // Turns the handle into a pointer to the widget's record. The cast is valid because b was
    // created as a button.
    auto* record = static_cast<BUTTON_Obj*>(GUI_ALLOC_h2p(b));
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->pText, "LOAD");
    // Compares addresses: the button refers to the caller's bitmap and does not copy it, so the
    // bitmap must live as long as the button may paint.
    EXPECT_EQ(record->ahDrawObj[1]->pBitmap, &down.bitmap);
    char text[3];
    // The size includes the terminating zero, so three bytes hold two letters of "LOAD".
    BUTTON_GetText(b, text, sizeof text);
    EXPECT_STREQ(text, "LO");

    BUTTON_SetFocussable(b, 0);
    // The button still has the focus from the earlier touches. It is taken away first, so that the
    // final check shows the touch did not give it back.
    WM_SetFocus(0);
    touch(150, 150, true);
    touch(150, 150, false);
    EXPECT_EQ(WM_GetFocussedWindow(), 0);
}

TEST_F(Drawing, FrameWindowsHaveBorderTitleAndClient) {
    const WM_HWIN f = FRAMEWIN_CreateEx(100, 100, 300, 200, 0, WM_CF_SHOW, 0, 5, "Title", nullptr);
    const WM_HWIN client = WM_GetClientWindow(f);
    const int border = FRAMEWIN_GetDefaultBorderSize();
    EXPECT_EQ(WM_GetWindowOrgX(client), 100 + border);
    EXPECT_GT(WM_GetWindowOrgY(client), 100 + border);  // below the title
    FRAMEWIN_SetClientColor(client, GUI_RED);  // the client's handle works as well
    // Without border and title the client must fill the whole frame. The new geometry can be read
    // at once, and GUI_Exec() is needed just for the pixels.
    FRAMEWIN_SetBorderSize(f, 0);
    FRAMEWIN_SetTitleVis(f, 0);
    EXPECT_EQ(WM_GetWindowOrgX(client), 100);
    EXPECT_EQ(WM_GetWindowOrgY(client), 100);
    EXPECT_EQ(WM_GetWindowSizeX(client), 300);
    GUI_Exec();
    EXPECT_EQ(panel(100, 100), word(GUI_RED));
    // The last pixel of the frame: 100 + 300 - 1 and 100 + 200 - 1.
    EXPECT_EQ(panel(399, 299), word(GUI_RED));
}

// Fills its window with red.
void redWindow(WM_MESSAGE* msg) {
    if (msg->MsgId != WM_PAINT) return WM_DefaultProc(msg);
    GUI_SetBkColor(GUI_RED);
    GUI_Clear();
}

TEST_F(Drawing, ATextShowsItsParentAroundItsLetters) {
    const WM_HWIN parent = WM_CreateWindow(0, 0, 400, 200, WM_CF_SHOW, redWindow, 0);
    const WM_HWIN t = TEXT_CreateEx(10, 10, 300, 50, parent, WM_CF_SHOW, GUI_TA_LEFT, 0, "IIII");
    TEXT_SetTextColor(t, GUI_WHITE);
    GUI_Exec();
    // Lies inside the text widget but far to the right of its four narrow letters, so it must show
    // the parent's red.
    EXPECT_EQ(panel(300, 40), word(GUI_RED));
    EXPECT_NE(ink(10, 10, 309, 59, GUI_RED).x1, -1);
    // The parent repainted: the letters are painted over it again.
    WM_InvalidateWindow(parent);
    GUI_Exec();
    EXPECT_NE(ink(10, 10, 309, 59, GUI_RED).x1, -1);
    // Cuts through the text widget, so just part of it is repainted. The scan below stops at 49 to
    // stay within this rectangle.
    const GUI_RECT part{0, 0, 50, 50};
    WM_InvalidateRect(parent, &part);
    GUI_Exec();
    EXPECT_NE(ink(10, 10, 49, 49, GUI_RED).x1, -1);
    // A new text: the old letters go, the parent shows again beneath.
    TEXT_SetText(t, "");
    GUI_Exec();
    // The text paints no background of its own, so the old letters can disappear only if the
    // parent is painted again beneath them.
    EXPECT_EQ(ink(10, 10, 309, 59, GUI_RED).x1, -1);
}

TEST_F(Drawing, TheKitsTestScreen) {
    WM_SetDesktopColor(0x202020);
    const WM_HWIN screen = WM_CreateWindow(0, 0, 800, 600, WM_CF_SHOW, nullptr, 0);
    static TestBitmap up(180, 70, 0x402820, GUI_LIGHTBLUE), down(180, 70, GUI_LIGHTBLUE, GUI_WHITE);
    for (int i = 0; i < 7; ++i) {
        // Four buttons to a row, 195 pixels apart, with rows 80 apart: i = 5 lands in column 1 of
        // row 1, at (205, 90).
        const WM_HWIN b = BUTTON_CreateEx(10 + (i % 4) * 195, 10 + (i / 4) * 80, 180, 70, screen, 6, 0, i + 1);
        BUTTON_SetBitmap(b, 0, &up.bitmap);
        BUTTON_SetBitmap(b, 1, &down.bitmap);
        BUTTON_SetFont(b, kFonts[i]);
        // Labels in the order of kFonts, so each button names the font it is written in.
        const char* sizes[] = {"Font 8", "Font 16", "Font 16B", "Font 24", "Font 24B", "Font 32", "Font 32B"};
        BUTTON_SetText(b, sizes[i]);
        if (i == 6) BUTTON_SetPressed(b, 1);
    }
    const char* aligns[] = {"left, top", "centre", "right, bottom"};
    const int alignFlags[] = {GUI_TA_LEFT | GUI_TA_TOP, GUI_TA_HCENTER | GUI_TA_VCENTER, GUI_TA_RIGHT | GUI_TA_BOTTOM};
    for (int i = 0; i < 3; ++i) {
        const WM_HWIN t = TEXT_CreateEx(10 + i * 260, 180, 250, 60, screen, WM_CF_SHOW, alignFlags[i], 0, aligns[i]);
        TEXT_SetFont(t, &GUI_Font24_ASCII);
        TEXT_SetTextColor(t, GUI_YELLOW);
    }
    const WM_HWIN frame = FRAMEWIN_CreateEx(10, 260, 380, 150, screen, WM_CF_SHOW, 0, 0, "FRAMEWIN", nullptr);
    FRAMEWIN_SetClientColor(frame, 0x503000);
    // The client window is the parent, so the position counts from the frame's client area and not
    // from its outer corner.
    const WM_HWIN inFrame = TEXT_CreateEx(0, 0, 370, 110, WM_GetClientWindow(frame), WM_CF_SHOW,
                                          GUI_TA_HCENTER | GUI_TA_VCENTER, 0, "client area");
    TEXT_SetFont(inFrame, &GUI_Font16B_ASCII);
    TEXT_SetTextColor(inFrame, GUI_WHITE);
    const WM_HWIN box = FRAMEWIN_CreateEx(410, 260, 380, 150, screen, WM_CF_SHOW, 0, 0, "", nullptr);
    FRAMEWIN_SetTitleVis(box, 0);
    FRAMEWIN_SetBorderSize(box, 1);
    FRAMEWIN_SetClientColor(box, GUI_BLACK);
    // 378 is the box's width of 380 less its 1-pixel border on both sides, which centres the
    // question across the client area.
    const WM_HWIN question = TEXT_CreateEx(0, 10, 378, 40, WM_GetClientWindow(box), WM_CF_SHOW,
                                           GUI_TA_HCENTER | GUI_TA_VCENTER, 0, "Are you sure?");
    TEXT_SetFont(question, &GUI_Font32B_ASCII);
    TEXT_SetTextColor(question, GUI_WHITE);
    for (int i = 0; i < 2; ++i) {
        // The buttons start at 4 and 190, and the second ends at 370, within the client's 378
        // pixels.
        const WM_HWIN b = BUTTON_CreateEx(4 + i * 186, 70, 180, 70, WM_GetClientWindow(box), 6, 0, i + 1);
        BUTTON_SetText(b, i == 0 ? "OK" : "CANCEL");
        BUTTON_SetFont(b, &GUI_Font24B_ASCII);
    }
    // The windows are painted before the lines below are drawn straight onto the screen, as the
    // full-size window would otherwise paint over them.
    GUI_Exec();
    GUI_SetFont(&GUI_Font32_ASCII);
    GUI_SetColor(GUI_WHITE);
    GUI_SetTextMode(GUI_TEXTMODE_TRANS);
    GUI_DispStringAt("The quick brown fox jumps over 13 lazy dogs.", 10, 440);
    GUI_SetFont(&GUI_Font8_ASCII);
    GUI_DispStringAt("8-pixel font: 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz", 10, 490);
    GUI_SetFont(&GUI_Font16_ASCII);
    GUI_DispStringAt("16-pixel font: 0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz", 10, 510);
    GUI_SetTextMode(GUI_TEXTMODE_NORMAL);
    savePicture("kit-test-screen");
    EXPECT_EQ(panel(10, 10), word(GUI_LIGHTBLUE));  // frame of the first button
}

}  // namespace
