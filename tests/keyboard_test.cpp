// The on-screen keyboard as the panel shows it: a key held down shows its
// highlighted picture over the whole key (the OK key is two keys wide), and
// once the finger lifts or moves on, not one pixel of that highlight stays.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "KitFixture.h"
#include "display/LCDDriver.h"
#include "menu/framework/Keyboard.h"
#include "resources/MenuBitmaps.h"

namespace {

constexpr int kTop = 62;  // where the presets screen opens it: under its title
constexpr int kFirstRow = 98, kKeyW = 80, kKeyH = 81;

class KeyboardPixels : public KitFixture {
protected:
    KeyboardPixels() {
        parent = recorder(0, 0, 800, 600);
        Keyboard::Open(parent, 0, kTop);
        GUI_Exec();
    }
    ~KeyboardPixels() override { Keyboard::Close(); }
    static std::uint32_t bitmapPixel(const GUI_BITMAP& b, int x, int y) {
        const unsigned char* p = b.pData + y * b.BytesPerLine + 2 * x;
        return LCD_IndexToPixel(p[0] | (p[1] << 8));
    }
    // Pixels of the panel's area (x, y, w, h) (keyboard coordinates) that
    // differ from `b` drawn at (bx, by).
    int differences(const GUI_BITMAP& b, int bx, int by, int x, int y, int w, int h) const {
        int n = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) n += panel(i, kTop + j) != bitmapPixel(b, i - bx, j - by);
        return n;
    }
    // The keys against the keyboard's plain picture (the typed text above
    // them changes with the keys).
    int leftovers() const { return differences(bm_KEYBOARD, 0, 0, 0, kFirstRow, bm_KEYBOARD.XSize, 4 * kKeyH); }
    static int keyY(int row) { return kTop + kFirstRow + row * kKeyH + kKeyH / 2; }
    WM_HWIN parent = 0;
};

struct Key {
    const char* name;
    int row, col;
    const GUI_BITMAP* highlight;
    int highlightX, width;  // the highlighted area on the keyboard
};

const Key kKeys[] = {
    {"0", 0, 0, &bm_CHAR_0, 0, 80},
    {"p", 1, 9, &bm_CHAR_P, 720, 80},
    {"backspace", 2, 9, &bm_CHAR_b, 720, 80},
    {"z", 3, 0, &bm_CHAR_Z, 0, 80},
    {"OK, left half", 3, 7, &bm_CHAR_o, 560, 160},
    {"OK, right half", 3, 8, &bm_CHAR_o, 560, 160},
    {"cancel", 3, 9, &bm_CHAR_c, 720, 80},
};

TEST_F(KeyboardPixels, OpensShowingThePlainKeyboard) {
    EXPECT_EQ(differences(bm_KEYBOARD, 0, 0, 0, 0, bm_KEYBOARD.XSize, bm_KEYBOARD.YSize), 0);
}

TEST_F(KeyboardPixels, AHeldKeyIsHighlightedWhollyAndClearedWhollyOnRelease) {
    for (const Key& k : kKeys) {
        SCOPED_TRACE(k.name);
        ASSERT_EQ(k.highlight->XSize, k.width);
        const int x = k.col * kKeyW + kKeyW / 2, y = keyY(k.row), top = kFirstRow + k.row * kKeyH;
        touch(x, y, true);
        EXPECT_EQ(differences(*k.highlight, k.highlightX, top, k.highlightX, top, k.width, kKeyH), 0)
            << "the held key shows its highlight over its whole width";
        // Everything else stays plain.
        int outside = leftovers() - differences(bm_KEYBOARD, 0, 0, k.highlightX, top, k.width, kKeyH);
        EXPECT_EQ(outside, 0);
        if (k.highlightX == 560) savePicture("keyboard-ok-held");
        touch(x, y, false);
        EXPECT_EQ(leftovers(), 0) << "highlight left on the panel after release";
    }
}

// A name wider than the text line (twelve m's, 360 pixels in a 309-pixel
// line) shows its end, where the next letter goes: the line's ink, column by
// column, is that of the name drawn with its end at the line's right end. A
// name that fits stays centred.
std::string drawnName;
void drawName(WM_MESSAGE* msg) {
    if (msg->MsgId != WM_PAINT) return;
    GUI_SetBkColor(GUI_BLACK);
    GUI_Clear();
    GUI_SetFont(&GUI_Font32_ASCII);
    GUI_SetColor(GUI_WHITE);
    GUI_SetTextMode(GUI_TEXTMODE_TRANS);
    GUI_DispStringAt(drawnName.c_str(), 0, 5);
}

TEST_F(KeyboardPixels, ANameWiderThanTheLineShowsItsEnd) {
    constexpr int kLineX = 246, kLineY = 27, kLineW = 309, kLineH = 43;
    // Which columns of the text line have ink (the keyboard's picture lies
    // beneath the text).
    auto shown = [&] {
        std::vector<bool> ink(kLineW, false);
        for (int x = 0; x < kLineW; ++x) ink[x] = differences(bm_KEYBOARD, 0, 0, kLineX + x, kLineY, 1, kLineH) != 0;
        return ink;
    };
    auto type = [&](int row, int col, int count) {
        for (int i = 0; i < count; ++i) {
            touch(col * kKeyW + 40, keyY(row), true);
            touch(col * kKeyW + 40, keyY(row), false);
        }
    };
    type(3, 6, 13);  // the 13th is refused
    ASSERT_EQ(keyboard->text, "mmmmmmmmmmmm");
    const std::vector<bool> line = shown();
    savePicture("keyboard-long-name");

    // The name drawn whole above the keyboard, with its end where the
    // line's end is.
    drawnName = keyboard->text;
    GUI_SetFont(&GUI_Font32_ASCII);
    const int width = GUI_GetStringDistX(drawnName.c_str());
    ASSERT_GT(width, kLineW);
    const WM_HWIN whole = WM_CreateWindow(0, 0, width, kTop, WM_CF_SHOW, drawName, 0);
    GUI_Exec();
    std::vector<bool> end(kLineW, false);
    for (int x = 0; x < kLineW; ++x)
        for (int y = 0; y < kTop; ++y) end[x] = end[x] || panel(width - kLineW + x, y) != word(GUI_BLACK);
    WM_DeleteWindow(whole);
    GUI_Exec();
    EXPECT_TRUE(line == end) << "the line does not show the name's last " << kLineW << " pixels";

    // Backspaced to a name that fits: centred, ink off both ends alike.
    type(2, 9, 8);
    ASSERT_EQ(keyboard->text, "mmmm");
    const std::vector<bool> fits = shown();
    const auto first = std::find(fits.begin(), fits.end(), true) - fits.begin();
    const auto last = kLineW - 1 - (std::find(fits.rbegin(), fits.rend(), true) - fits.rbegin());
    EXPECT_NEAR(first, kLineW - 1 - last, 3) << first << ".." << last;
}

TEST_F(KeyboardPixels, AFingerMovingFromKeyToKeyLeavesNoHighlightBehind) {
    // From the OK key to its neighbours and back, without lifting.
    struct Move {
        const char* name;
        int fromRow, fromCol, toRow, toCol;
    } const moves[] = {
        {"OK right half to cancel", 3, 8, 3, 9},
        {"OK left half to m", 3, 7, 3, 6},
        {"OK to l above it", 3, 8, 2, 8},
        {"cancel to OK", 3, 9, 3, 8},
        {"q to 0", 1, 0, 0, 0},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        touch(m.fromCol * kKeyW + 40, keyY(m.fromRow), true);
        touch(m.toCol * kKeyW + 40, keyY(m.toRow), true);
        const bool toOk = m.toRow == 3 && (m.toCol == 7 || m.toCol == 8);
        const int hx = toOk ? 560 : m.toCol * kKeyW, hw = toOk ? 160 : 80, top = kFirstRow + m.toRow * kKeyH;
        EXPECT_EQ(leftovers() - differences(bm_KEYBOARD, 0, 0, hx, top, hw, kKeyH), 0)
            << "pixels of the first key's highlight remain";
        EXPECT_EQ(differences(*keyboard->highlightBmp, hx, top, hx, top, hw, kKeyH), 0);
        touch(m.toCol * kKeyW + 40, keyY(m.toRow), false);
        EXPECT_EQ(leftovers(), 0);
    }
}

}  // namespace
