// The window kit's display driver on the simulated frame buffer: pixel
// conversions and bounds, spans in each draw mode, bitmaps of every depth,
// the display flip, the device's failure paths, and the kit's delays.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "KitFixture.h"
#include "board/Board.h"
#include "board/FrameBuffer.h"
#include "display/GUIPort.h"
#include "display/LCDDriver.h"
#include "gui/GUIContext.h"

namespace {

using Driver = KitFixture;

// A kit colour keeps red in its low byte. The index packs 5 bits of red at the bottom, then 6 of
// green, then 5 of blue, and the frame's word has red above green above blue. For 0x804020, blue
// gives 0x80 >> 3 = 0x10, green 0x40 >> 2 = 0x10 and red 0x20 >> 3 = 4, so the index is 0x8000 +
// 0x0200 + 4 = 0x8204.
TEST_F(Driver, ColourIndicesBecomePixelWordsAndBack) {
    struct Case {
        GUI_COLOR colour;
        unsigned index;
        std::uint32_t pixel;
    } cases[] = {
        {0x0000FF, 0x001F, 0x00F80000},  // kit red
        {0x00FF00, 0x07E0, 0x0000FC00},  // green
        {0xFF0000, 0xF800, 0x000000F8},  // kit blue
        {0xFFFFFF, 0xFFFF, 0x00F8FCF8},
        {0x000000, 0x0000, 0x00000000},
        {0x804020, 0x8204, 0x00204080},  // channels keep their top bits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GUI_Color2Index(c.colour), c.index) << std::hex << c.colour;
        // The pixel is written through the driver but checked in the simulated frame itself before
        // it is read back, so two conversions wrong in matching ways cannot hide each other.
        LCD_L0_SetPixelIndex(10, 20, static_cast<int>(c.index));
        EXPECT_EQ(display->pixel(board::DisplayRegion::FrameA, 10, 20), c.pixel) << std::hex << c.index;
        EXPECT_EQ(LCD_L0_GetPixelIndex(10, 20), c.index);
    }
}

TEST_F(Driver, PixelsOutsideThePanelAreNeitherWrittenNorRead) {
    // The corner gets a value first: a coordinate clamped to the panel instead of rejected, such
    // as (800, 600), would overwrite or invert it.
    LCD_L0_SetPixelIndex(799, 599, 0x1234);
    for (auto [x, y] : {std::pair{800, 0}, {0, 600}, {-1, 5}, {5, -1}, {800, 600}}) {
        LCD_L0_SetPixelIndex(x, y, 0xFFFF);
        LCD_L0_XorPixel(x, y);
        EXPECT_EQ(LCD_L0_GetPixelIndex(x, y), 0u) << x << "," << y;
    }
    EXPECT_EQ(LCD_L0_GetPixelIndex(799, 599), 0x1234u);
    // Nothing else of the frame changed (row 0 and the last row hold the
    // neighbours an off-by-one would hit).
    EXPECT_EQ(LCD_L0_GetPixelIndex(0, 0), 0u);
    EXPECT_EQ(LCD_L0_GetPixelIndex(0, 599), 0u);
    EXPECT_EQ(LCD_L0_GetPixelIndex(798, 599), 0u);
}

// A run of pixel words read across the panel's edges: the words inside
// are the panel's, those beyond it 0, whatever the buffer held before.
TEST_F(Driver, ARunReadAcrossTheEdgesHoldsZerosBeyondThem) {
    LCD_L0_SetPixelIndex(0, 7, 0x001F);
    LCD_L0_SetPixelIndex(799, 7, 0x07E0);
    // The run starts at column -5, so run[i] is column i - 5: run[5] is column 0, run[804] is
    // column 799 and run[809], the last, is column 804. The filler is neither 0 nor a drawn
    // colour, so a word the driver leaves alone shows up.
    std::vector<std::uint32_t> run(810, 0xDEADBEEFu);
    LCD_L0_ReadPixelWords(-5, 7, 810, run.data());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(run[i], 0u) << i;
    EXPECT_EQ(run[5], 0x00F80000u);
    EXPECT_EQ(run[6], 0u);
    EXPECT_EQ(run[804], 0x0000FC00u);
    for (int i = 805; i < 810; ++i) EXPECT_EQ(run[i], 0u) << i;
    std::fill(run.begin(), run.end(), 0xDEADBEEFu);
    LCD_L0_ReadPixelWords(0, 600, 10, run.data());  // below the panel
    for (int i = 0; i < 10; ++i) EXPECT_EQ(run[i], 0u) << i;
}

TEST_F(Driver, SpansUseTheForegroundOrInvertInXorMode) {
    GUI_Context.ColorIndex = 0x001F;
    GUI_Context.DrawMode = GUI_DRAWMODE_NORMAL;
    // Both corners belong to the rectangle: once clipped it covers columns 0 to 3 of rows 10 and
    // 11, so (4, 11) and (0, 12) are just outside and must stay black.
    LCD_L0_FillRect(-5, 10, 3, 11);  // clipped at the left edge
    EXPECT_EQ(LCD_L0_GetPixelIndex(0, 10), 0x001Fu);
    EXPECT_EQ(LCD_L0_GetPixelIndex(3, 11), 0x001Fu);
    EXPECT_EQ(LCD_L0_GetPixelIndex(4, 11), 0u);
    EXPECT_EQ(LCD_L0_GetPixelIndex(0, 12), 0u);
    LCD_L0_DrawVLine(795, 598, 605);  // clipped at the bottom
    EXPECT_EQ(LCD_L0_GetPixelIndex(795, 599), 0x001Fu);
    GUI_Context.DrawMode = GUI_DRAWMODE_XOR;
    // The row is the second argument, so this inverts columns 2 to 5 of row 10. Column 2 held
    // 0x001F and becomes 0xFFE0; column 5 was black and becomes 0xFFFF, and the XorPixel below
    // takes it back to 0.
    LCD_L0_DrawHLine(2, 10, 5);
    EXPECT_EQ(LCD_L0_GetPixelIndex(2, 10), 0xFFFFu - 0x001F);
    EXPECT_EQ(LCD_L0_GetPixelIndex(5, 10), 0xFFFFu);
    LCD_L0_XorPixel(5, 10);
    EXPECT_EQ(LCD_L0_GetPixelIndex(5, 10), 0u);
    GUI_Context.DrawMode = GUI_DRAWMODE_NORMAL;
}

// Draws one line of a bitmap at (0, 0) over a row prefilled with index 7
// and returns the indices of the first `n` pixels.
std::vector<unsigned> drawLine(int bpp, int mode, std::vector<unsigned char> data, int xsize, int diff,
                               const unsigned short* trans, int n = 8) {
    // None of the bitmaps below draws index 7, so a 7 read back means that the pixel kept its
    // background.
    GUI_Context.ColorIndex = 7;
    GUI_Context.DrawMode = GUI_DRAWMODE_NORMAL;
    LCD_L0_FillRect(0, 0, 20, 0);
    GUI_Context.DrawMode = mode;
    // The bitmap is one row high, so the size of the data serves as its bytes per line.
    LCD_L0_DrawBitmap(0, 0, xsize, 1, bpp, static_cast<int>(data.size()), data.data(), diff, trans);
    GUI_Context.DrawMode = GUI_DRAWMODE_NORMAL;
    std::vector<unsigned> out;
    for (int x = 0; x < n; ++x) out.push_back(LCD_L0_GetPixelIndex(x, 0));
    return out;
}

// Pixels are packed from the high end of the byte: 0xA5 is 10100101 at 1 bpp, 0x1B is 0, 1, 2, 3
// at 2 bpp and 0x3C is 3, 12 at 4 bpp. Words come low byte first, so 0x34, 0x12 is 0x1234.
// Transparency goes by the source value, not the table's result: a 0 is skipped though the table
// maps it to 100.
TEST_F(Driver, BitmapsOfEveryDepthInEveryMode) {
    const unsigned short trans[] = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115};
    using V = std::vector<unsigned>;
    constexpr unsigned X = 0xFFFF - 7;  // an inverted background pixel
    struct Case {
        const char* what;
        int bpp, mode;
        std::vector<unsigned char> data;
        // diff moves both the start in the data and the column drawn to. With 0x10, 0x80 and diff
        // 3, source bits 3 to 5 (1, 0, 0) land in columns 3 to 5, and columns 0 to 2 keep the
        // background.
        int xsize, diff;
        bool table;
        V expected;
    } cases[] = {
        {"1 bpp normal", 1, GUI_DRAWMODE_NORMAL, {0xA5}, 8, 0, true, V{101, 100, 101, 100, 100, 101, 100, 101}},
        {"1 bpp transparent", 1, GUI_DRAWMODE_TRANS, {0xA5}, 8, 0, true, V{101, 7, 101, 7, 7, 101, 7, 101}},
        {"1 bpp xor", 1, GUI_DRAWMODE_XOR, {0xA5}, 8, 0, true, V{X, 7, X, 7, 7, X, 7, X}},
        {"1 bpp xor+transparent draws nothing", 1, GUI_DRAWMODE_XOR | GUI_DRAWMODE_TRANS, {0xFF}, 8, 0, true,
         V(8, 7)},
        {"1 bpp from bit 3", 1, GUI_DRAWMODE_NORMAL, {0x10, 0x80}, 3, 3, true, V{7, 7, 7, 101, 100, 100, 7, 7}},
        {"2 bpp normal", 2, GUI_DRAWMODE_NORMAL, {0x1B}, 4, 0, true, V{100, 101, 102, 103, 7, 7, 7, 7}},
        {"2 bpp transparent skips 0", 2, GUI_DRAWMODE_TRANS, {0x1B}, 4, 0, true, V{7, 101, 102, 103, 7, 7, 7, 7}},
        {"2 bpp xor draws nothing", 2, GUI_DRAWMODE_XOR, {0x1B}, 4, 0, true, V(8, 7)},
        {"4 bpp normal", 4, GUI_DRAWMODE_NORMAL, {0x0F, 0x3C}, 4, 0, true, V{100, 115, 103, 112, 7, 7, 7, 7}},
        {"4 bpp from field 1", 4, GUI_DRAWMODE_NORMAL, {0x0F, 0x3C}, 2, 1, true, V{7, 115, 103, 7, 7, 7, 7, 7}},
        {"8 bpp table", 8, GUI_DRAWMODE_NORMAL, {0, 5, 9}, 3, 0, true, V{100, 105, 109, 7, 7, 7, 7, 7}},
        {"8 bpp values", 8, GUI_DRAWMODE_NORMAL, {0, 5, 9}, 3, 0, false, V{0, 5, 9, 7, 7, 7, 7, 7}},
        {"8 bpp transparent", 8, GUI_DRAWMODE_TRANS, {0, 5, 9}, 3, 0, false, V{7, 5, 9, 7, 7, 7, 7, 7}},
        {"16 bpp values", 16, GUI_DRAWMODE_NORMAL, {0x34, 0x12, 0, 0, 0xFF, 0xFF}, 3, 0, false,
         V{0x1234, 0, 0xFFFF, 7, 7, 7, 7, 7}},
        {"16 bpp transparent", 16, GUI_DRAWMODE_TRANS, {0x34, 0x12, 0, 0, 0xFF, 0xFF}, 3, 0, false,
         V{0x1234, 7, 0xFFFF, 7, 7, 7, 7, 7}},
        {"16 bpp from word 1", 16, GUI_DRAWMODE_NORMAL, {0x34, 0x12, 0, 0, 0xFF, 0xFF}, 2, 1, false,
         V{7, 0, 0xFFFF, 7, 7, 7, 7, 7}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drawLine(c.bpp, c.mode, c.data, c.xsize, c.diff, c.table ? trans : nullptr), c.expected) << c.what;
}

TEST_F(Driver, BitmapPixelsOffThePanelAreDropped) {
    const std::vector<unsigned char> row(8, 0x55);  // 4 words of 0x5555
    GUI_Context.DrawMode = GUI_DRAWMODE_NORMAL;
    // Four 2-byte pixels make 8 bytes per line. The bitmap spans columns 797 to 800 and rows 598
    // to 600, so column 800 and row 600 must be dropped. The temporary vector lives until the call
    // returns, so its pointer is valid throughout the drawing.
    LCD_L0_DrawBitmap(797, 598, 4, 3, 16, 8, std::vector<unsigned char>(24, 0x55).data(), 0, nullptr);
    LCD_L0_DrawBitmap(-2, -1, 4, 2, 16, 8, std::vector<unsigned char>(16, 0x55).data(), 0, nullptr);
    EXPECT_EQ(LCD_L0_GetPixelIndex(799, 599), 0x5555u);
    EXPECT_EQ(LCD_L0_GetPixelIndex(797, 598), 0x5555u);
    EXPECT_EQ(LCD_L0_GetPixelIndex(0, 0), 0x5555u);
    EXPECT_EQ(LCD_L0_GetPixelIndex(1, 0), 0x5555u);
    EXPECT_EQ(LCD_L0_GetPixelIndex(2, 0), 0u);
    EXPECT_EQ(LCD_L0_GetPixelIndex(0, 1), 0u);
}

// The turn is by 180 degrees: frame pixel (x, y) shows at (799 - x, 599 - y). One lit corner tells
// the two positions apart, and turning back must bring it home without drawing it again.
TEST_F(Driver, FlipTurnsThePanelAndIsRemembered) {
    LCD_L0_SetPixelIndex(0, 0, 0x001F);  // frame's top left: red
    EXPECT_EQ(GetLcdFlip(), 0);
    EXPECT_EQ(panel(0, 0), 0x00F80000u);
    EXPECT_EQ(SetLcdFlip(1), 0);
    EXPECT_EQ(GetLcdFlip(), 1);
    EXPECT_TRUE(display->rotated());
    // The panel shows the frame turned: its top left now at the bottom right.
    EXPECT_EQ(panel(799, 599), 0x00F80000u);
    EXPECT_EQ(panel(0, 0), 0u);
    SetLcdFlip(0);
    EXPECT_EQ(GetLcdFlip(), 0);
    EXPECT_EQ(panel(0, 0), 0x00F80000u);
}

// The driver prints on standard output; the child sends that to standard
// error, where the death test reads it.
#define EXPECT_EXIT_SAYING(statement, status, message)                                   \
    EXPECT_EXIT(                                                                           \
        {                                                                                  \
            ::dup2(STDERR_FILENO, STDOUT_FILENO);                                          \
            statement;                                                                     \
        },                                                                                 \
        testing::ExitedWithCode(status), message)

// The initialisation runs in a child process because it is expected to exit. In the threadsafe
// style the child starts the test binary afresh and walks through this test to its own death
// check, so the failure must be set before that check for the child to meet it too.
TEST_F(Driver, DeviceFailuresEndTheProgramWithTheirMessage) {
    SKIP_DEATH_TEST_UNDER_EMULATOR();
    struct Case {
        board::FrameBufferStep step;
        const char* message;
        int status;
    } cases[] = {
        {board::FrameBufferStep::Open, "(^|\n)Error: cannot open framebuffer device\\.\n$", 1},
        {board::FrameBufferStep::FixedInfo, "(^|\n)Error reading fixed information\\.\n$", 1},
        {board::FrameBufferStep::ReadVariableInfo, "(^|\n)Error reading variable information\\.\n$", 1},
        {board::FrameBufferStep::Map, "(^|\n)Error: failed to map framebuffer device to memory\\.\n$", 4},
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Case& c : cases) {
        // The exit happens in the child, so here the previous case's failure is still set; left in
        // place, it could stop the driver at the wrong step.
        board::clearSimulatedFrameBufferFailures();
        board::failSimulatedFrameBuffer(c.step, true);
        EXPECT_EXIT_SAYING(LCD_L0_Init(), c.status, c.message);
    }
    board::clearSimulatedFrameBufferFailures();
}

TEST_F(Driver, FlipFailuresEndTheProgram) {
    SKIP_DEATH_TEST_UNDER_EMULATOR();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    board::failSimulatedFrameBuffer(board::FrameBufferStep::WriteVariableInfo, true);
    EXPECT_EXIT_SAYING(SetLcdFlip(1), 1, "(^|\n)Error writing variable information\\.\n$");
    board::clearSimulatedFrameBufferFailures();
    board::failSimulatedFrameBuffer(board::FrameBufferStep::ReadVariableInfo, true);
    EXPECT_EXIT_SAYING(SetLcdFlip(1), 1, "(^|\n)Error reading variable information\\.\n$");
    board::clearSimulatedFrameBufferFailures();
}

// A window that counts its paints and can be made invalid again from the
// kit's pause, to see the order of work and pauses.
std::vector<std::string> events;
// A paint comes only when the kit runs and finds the window invalid, so an entry marks a run of
// the kit that had work to do.
void countingPaint(WM_MESSAGE* msg) {
    if (msg->MsgId == WM_PAINT) events.push_back("exec");
}

TEST_F(Driver, DelaysRunTheKitAndSleepHalfAMillisecondPerUnit) {
    GUI_X_Delay(10);
    ASSERT_EQ(pauses, std::vector<unsigned>{5000});
    pauses.clear();

    const WM_HWIN w = WM_CreateWindow(0, 0, 10, 10, WM_CF_SHOW, countingPaint, 0);
    board::setShortSleeper([&](unsigned us) {
        events.push_back("sleep " + std::to_string(us));
        WM_InvalidateWindow(w);  // so that each run of the kit has work
    });
    // GUI_Delay works in whole rounds of 5 units, running the kit first and then sleeping 5 * 500
    // = 2500 microseconds. A period of 12 gives two rounds and drops the remaining 2; 4 gives
    // none, so even an invalid window stays unpainted.
    struct Case {
        int period;
        std::vector<std::string> expected;
    } cases[] = {
        {12, {"exec", "sleep 2500", "exec", "sleep 2500"}},
        {4, {}},
        {5, {"exec", "sleep 2500"}},
    };
    for (const Case& c : cases) {
        events.clear();
        WM_InvalidateWindow(w);
        GUI_Delay(c.period);
        EXPECT_EQ(events, c.expected) << "GUI_Delay(" << c.period << ")";
    }
}

}  // namespace
