#include "display/LCDDriver.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "board/FrameBuffer.h"
#include "board/ProgramEnd.h"
#include "gui/GUI.h"
#include "gui/GUIContext.h"

namespace {

constexpr int kPanelWidth = 800;
constexpr int kPanelHeight = 600;

std::unique_ptr<board::FrameBufferDevice> fbfd;
std::uint32_t* pFrameBuffer = nullptr;
long screensize = 0;
int xres = 0;
int yres = 0;
int bits_per_pixel = 0;
unsigned char DisplayFlip = 0;

// The messages of a failed start go to standard output, and the program ends.
[[noreturn]] void fail(const char* message, int status) {
    std::printf("%s\n", message);
    std::fflush(stdout);
    board::endProgram(status);
}

// Where drawing goes: the frame buffer, or for a while an off-screen block
// of pixel words standing for a rectangle of the panel (see
// LCD_L0_BeginOffScreen). Coordinates stay the panel's either way.
struct Target {
    std::uint32_t* base = nullptr;
    int x0 = 0, y0 = 0;    // panel position of base[0]
    int x1 = -1, y1 = -1;  // last panel pixel covered, inclusive
    long stride = 0;       // words per line
};
Target frame;      // the frame buffer, while mapped
Target offScreen;  // valid while base is set
const Target& target() { return offScreen.base != nullptr ? offScreen : frame; }

void setFrameTarget() {
    frame = Target{};
    if (pFrameBuffer == nullptr) return;
    frame.base = pFrameBuffer;
    frame.x1 = std::min(kPanelWidth, xres) - 1;
    frame.y1 = std::min(kPanelHeight, yres) - 1;
    frame.stride = xres;
}

// Pixel x of row y of the target; the caller has checked the bounds.
std::uint32_t& at(const Target& t, int x, int y) { return t.base[(y - t.y0) * t.stride + (x - t.x0)]; }

bool inside(int x, int y) {
    const Target& t = target();
    return t.base != nullptr && x >= t.x0 && y >= t.y0 && x <= t.x1 && y <= t.y1;
}

void setIndex(int x, int y, unsigned index) { at(target(), x, y) = LCD_IndexToPixel(index); }
unsigned getIndex(int x, int y) { return LCD_PixelToIndex(at(target(), x, y)); }

// Clips the run x0..x1 of row y to the target; false when nothing is left.
bool clipRun(int& x0, int y, int& x1) {
    const Target& t = target();
    if (t.base == nullptr || y < t.y0 || y > t.y1) return false;
    x0 = std::max(x0, t.x0);
    x1 = std::min(x1, t.x1);
    return x0 <= x1;
}

// A run of 565 indices (little-endian words) as pixel words: plain shifts
// and masks, which the compiler turns into vector code (this file is built
// with full optimisation: it is the menus' innermost loop).
void convertRow(std::uint32_t* __restrict out, const unsigned char* __restrict in, int n) {
    for (int i = 0; i < n; ++i) {
        const std::uint32_t x = in[2 * i] | (static_cast<std::uint32_t>(in[2 * i + 1]) << 8);
        out[i] = ((x & 0x1Fu) << 19) | ((x & 0x7E0u) << 5) | ((x & 0xF800u) >> 8);
    }
}

unsigned lookUp(const unsigned short* trans, unsigned value) { return trans != nullptr ? trans[value] : value; }

}  // namespace

int LCD_L0_Init(void) {
    LCD_L0_Exit();
    DisplayFlip = 0;
    screensize = 0;
    fbfd = board::makeFrameBufferDevice();
    if (!fbfd->open()) fail("Error: cannot open framebuffer device.", 1);
    if (!fbfd->readFixedInfo()) {
        fbfd->close();
        fail("Error reading fixed information.", 1);
    }
    board::FrameBufferGeometry geometry;
    if (!fbfd->readVariableInfo(geometry)) {
        fbfd->close();
        fail("Error reading variable information.", 1);
    }
    xres = geometry.xres;
    yres = geometry.yres;
    bits_per_pixel = geometry.bitsPerPixel;
    screensize = static_cast<long>(xres) * yres * bits_per_pixel / 8;
    void* mapping = fbfd->map(static_cast<std::size_t>(screensize));
    if (mapping == nullptr) {
        fbfd->close();
        fail("Error: failed to map framebuffer device to memory.", 4);
    }
    pFrameBuffer = static_cast<std::uint32_t*>(mapping);
    if (bits_per_pixel != 32) {
        // Pixel words are 32 bits; any other depth would have the driver
        // write past the lines the device maps.
        std::fprintf(stderr, "Framebuffer depth %d is not supported: menus not drawn.\n", bits_per_pixel);
        fbfd->unmap(pFrameBuffer, static_cast<std::size_t>(screensize));
        pFrameBuffer = nullptr;
    }
    setFrameTarget();
    return 0;
}

void LCD_L0_Exit(void) {
    if (fbfd) {
        fbfd->unmap(pFrameBuffer, static_cast<std::size_t>(screensize));
        fbfd->close();
        fbfd.reset();
    }
    pFrameBuffer = nullptr;
    xres = yres = 0;
    setFrameTarget();
    offScreen = Target{};
}

void LCD_L0_SetPixelIndex(int x, int y, int index) {
    if (inside(x, y)) setIndex(x, y, static_cast<unsigned>(index));
}

unsigned LCD_L0_GetPixelIndex(int x, int y) { return inside(x, y) ? getIndex(x, y) : 0; }

void LCD_L0_XorPixel(int x, int y) {
    if (inside(x, y)) setIndex(x, y, 0xFFFFu - getIndex(x, y));
}

void LCD_L0_DrawHLine(int x0, int y, int x1) {
    if (!clipRun(x0, y, x1)) return;
    std::uint32_t* p = &at(target(), x0, y);
    const int n = x1 - x0 + 1;
    if (GUI_Context.DrawMode & GUI_DRAWMODE_XOR) {
        for (int i = 0; i < n; ++i) p[i] = LCD_IndexToPixel(0xFFFFu - LCD_PixelToIndex(p[i]));
        return;
    }
    std::fill(p, p + n, LCD_IndexToPixel(GUI_Context.ColorIndex));
}

void LCD_L0_DrawVLine(int x, int y0, int y1) {
    for (int y = y0; y <= y1; ++y) LCD_L0_DrawHLine(x, y, x);
}

void LCD_L0_FillRect(int x0, int y0, int x1, int y1) {
    const Target& t = target();
    y0 = std::max(y0, t.y0);
    y1 = std::min(y1, t.y1);
    for (int y = y0; y <= y1; ++y) LCD_L0_DrawHLine(x0, y, x1);
}

void LCD_L0_DrawBitmap(int x0, int y0, int xsize, int ysize, int bitsPerPixel, int bytesPerLine,
                       const unsigned char* data, int diff, const unsigned short* trans) {
    const Target& t = target();
    if (t.base == nullptr || data == nullptr) return;
    const int mode = GUI_Context.DrawMode;
    const bool xorMode = (mode & GUI_DRAWMODE_XOR) != 0;
    const bool transparent = (mode & GUI_DRAWMODE_TRANS) != 0;
    // The fields i of a line that land inside the target: first <= i < last.
    const int left = x0 + diff;
    const int first = std::max(0, t.x0 - left);
    const int last = std::min(xsize, t.x1 + 1 - left);
    if (first >= last) return;
    for (int r = 0; r < ysize; ++r, data += bytesPerLine) {
        const int y = y0 + r;
        if (y < t.y0 || y > t.y1) continue;
        std::uint32_t* q = &at(t, left + first, y);  // q[i - first] is field i's pixel
        if (bitsPerPixel == 16) {
            // The menus' bitmaps: one tight loop over the words.
            const unsigned char* w = data + 2 * (diff + first);
            if (trans == nullptr && !transparent) {
                convertRow(q, w, last - first);
                continue;
            }
            for (int i = first; i < last; ++i, w += 2) {
                const unsigned value = w[0] | (w[1] << 8);
                if (transparent && value == 0) continue;
                q[i - first] = LCD_IndexToPixel(lookUp(trans, value));
            }
            continue;
        }
        for (int i = first; i < last; ++i) {
            const int bit = (diff + i) * bitsPerPixel;  // position of the field in the line
            unsigned value;
            switch (bitsPerPixel) {
                case 1:
                case 2:
                case 4: value = (data[bit / 8] >> (8 - bitsPerPixel - bit % 8)) & ((1u << bitsPerPixel) - 1); break;
                case 8: value = data[diff + i]; break;
                default: return;
            }
            if (bitsPerPixel == 1) {
                std::uint32_t& pixel = q[i - first];
                if (mode == GUI_DRAWMODE_NORMAL) {
                    pixel = LCD_IndexToPixel(lookUp(trans, value));
                } else if (mode == GUI_DRAWMODE_TRANS) {
                    if (value) pixel = LCD_IndexToPixel(lookUp(trans, 1));
                } else if (mode == GUI_DRAWMODE_XOR) {
                    if (value) pixel = LCD_IndexToPixel(0xFFFFu - LCD_PixelToIndex(pixel));
                }
                continue;
            }
            if (xorMode) continue;
            if (transparent && value == 0) continue;
            q[i - first] = LCD_IndexToPixel(lookUp(trans, value));
        }
    }
}

void LCD_L0_SetOrg(int, int) {}
void LCD_L0_On(void) {}
void LCD_L0_Off(void) {}
void LCD_L0_SetLUTEntry(unsigned char, std::uint32_t) {}
void* LCD_L0_GetDevFunc(int) { return nullptr; }

void LCD_L0_ReadPixelWords(int x, int y, int n, std::uint32_t* out) {
    int x0 = x, x1 = x + n - 1;
    if (!clipRun(x0, y, x1)) {
        std::fill(out, out + n, 0u);
        return;
    }
    // Only what lies outside the target reads as 0.
    std::fill(out, out + (x0 - x), 0u);
    const std::uint32_t* p = &at(target(), x0, y);
    std::copy(p, p + (x1 - x0 + 1), out + (x0 - x));
    std::fill(out + (x1 - x) + 1, out + n, 0u);
}

void LCD_L0_WritePixelWords(int x, int y, int n, const std::uint32_t* words) {
    int x0 = x, x1 = x + n - 1;
    if (!clipRun(x0, y, x1)) return;
    std::copy(words + (x0 - x), words + (x1 - x) + 1, &at(target(), x0, y));
}

void LCD_L0_BeginOffScreen(std::uint32_t* words, int x0, int y0, int x1, int y1) {
    offScreen = Target{words, x0, y0, x1, y1, x1 - x0 + 1};
}

void LCD_L0_EndOffScreen(void) { offScreen = Target{}; }

int SetLcdFlip(unsigned char flip) {
    if (!fbfd) return 0;
    board::FrameBufferGeometry geometry;
    if (!fbfd->readVariableInfo(geometry)) {
        fbfd->close();
        fail("Error reading variable information.", 1);
    }
    if (!fbfd->writeRotate(flip ? 2u : 0u)) fail("Error writing variable information.", 1);
    DisplayFlip = flip;
    return 0;
}

unsigned char GetLcdFlip(void) { return DisplayFlip; }
