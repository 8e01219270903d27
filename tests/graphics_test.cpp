/*
 * Checks the renderer on a simulated display, from the arithmetic of single glow cells to what the
 * panel shows and what a saved PNG holds. The glow tests set state through setters, draw one
 * picture on the test thread and compare cells either with constants worked out by hand or with a
 * slow reference formula. The renderer thread tests queue work instead, and wait on the display's
 * count of frame selections before they look at a result. Image, copy and animation tests fill the
 * off-screen surface and then read back the surface or frame B, which stays the draw target until
 * something flips. Two tests at the end build a renderer without display memory, so they do
 * without the fixture that insists on a running one.
 */
#include "display/Graphics.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BoardFixture.h"
#include "FifoDevice.h"
#include "board/Display.h"

using board::DisplayRegion;
using board::LcdFrame;
using namespace std::chrono_literals;

namespace {

// An upper bound for waits on the renderer thread. A passing test goes on as soon as its condition
// holds, so a generous value costs time only when something fails.
constexpr auto kDeadline = 10s;

// The glow field straight from its definition, one cell at a time, as the
// yardstick for the renderer's table-driven version.
struct FieldState {
    // The defaults mirror a newly built renderer, so a test has to set only what it changes there.
    unsigned intensity = 60000;
    bool ballShown = false;
    int ballX = 400, ballY = 300;
    bool strings = false;
    bool pressed[6] = {};
    bool sustain[6] = {};
    // A strength of 0 means that the touch is up and adds nothing, whatever its position says.
    int touchX[5] = {}, touchY[5] = {}, strength[5] = {};
    bool red = false;
    int flash = 0;
    // Rows of the field, not panel pixels: with these values the six strings lie on rows 7, 19,
    // 31, 43, 55 and 67.
    int spacing = 12, offset = 7;
};

// Returns the colour of cell (i, j) as 0xRRGGBB. Glow from all sources adds up in g, and only then
// is it scaled and limited for each colour. Each quotient is truncated before it is added, so
// merging the divisions would change the results.
std::uint32_t plainCell(const FieldState& s, int i, int j) {
    auto sq = [](long long d) { return static_cast<unsigned long long>(d * d); };
    // One cell stands for 8 x 8 panel pixels and the division truncates: y = 300 gives row 37, not
    // 37.5.
    const int bx = s.ballX / 8, by = s.ballY / 8;
    // A hidden ball is measured from cell (0, 0) whichever cell is asked for, so it lights the
    // field evenly. It still counts: moved to the corner while hidden, it has distance 0 and turns
    // every cell white.
    const unsigned long long bX = s.ballShown ? sq(bx - i) : sq(bx);
    const unsigned long long bY = s.ballShown ? sq(by - j) : sq(by);
    // The 1 in the divisor keeps the ball's own cell from dividing by zero; the 1 added afterwards
    // keeps g from ever being 0.
    unsigned long long g = s.intensity / (bX + bY + 1) + 1;
    for (int n = 0; n < 5; ++n)
        if (s.strength[n] > 0)
            g += static_cast<unsigned long long>(s.strength[n]) /
                 (sq(s.touchX[n] / 8 - i) + sq(s.touchY[n] / 8 - j) + 1);
    if (s.strings) {
        for (int p = 0; p < 6; ++p) {
            // Rows are counted from the top but strings from the bottom, so p = 0 is string 5 and
            // p = 5 is string 0. The pressed flag has to be looked up in that reversed order.
            const int r = s.offset + p * s.spacing;
            // The weight multiplies the distance in rows only. A pressed string therefore fades
            // more slowly up and down and looks broad: six rows away, at column 96, it gives 10000
            // / 181 = 55 instead of 10000 / 3601 = 2.
            const unsigned long long w = s.pressed[5 - p] ? 5 : 100;
            g += 10000ull / (sq(96 - i) + w * sq(r - j) + 1);
        }
    }
    // Each sustain band is 13 rows high and they stack upwards: k = 5 covers rows 0 to 12, k = 2
    // rows 39 to 51. Band 0 would run from 65 to 77, but the field ends at row 74.
    for (int k = 0; k < 6; ++k)
        if (s.sustain[k] && 65 - 13 * k <= j && j < 78 - 13 * k) g += 50;
    // Limiting each colour by itself keeps a bright one from carrying into its neighbour's bits.
    auto lim = [](unsigned long long v) { return static_cast<std::uint32_t>(v > 255 ? 255 : v); };
    const unsigned long long f = static_cast<unsigned long long>(s.flash);
    // The flash is added after the scaling and so lifts the three colours equally. With g = 16 and
    // no flash the red palette gives 16, 4, 4 (0x100404) and the normal one below 8, 16, 32
    // (0x081020).
    if (s.red) return lim(f + g) << 16 | lim(f + g / 4) << 8 | lim(f + g / 4);
    return lim(f + g / 2) << 16 | lim(f + g) << 8 | lim(f + 2 * g);
}

class GraphicsTest : public BoardFixture {
protected:
    // The simulated display has to be chosen before the renderer is built, because the renderer
    // needs its display memory in order to start at all.
    void SetUp() override {
        display = board::useSimulatedDisplay();
        graphics = std::make_unique<Graphics>(0, nullptr);
        ASSERT_TRUE(graphics->isRunning());
        // Its start-up line must not land in a test's captured output.
        ASSERT_TRUE(waitUntil([&] { return graphics->hasAnnounced(); }));
    }

    // The hold is lifted first: a renderer thread stuck inside a held flip could not end when the
    // renderer is destroyed. The board's display comes back last, when nothing draws any more.
    // This also cleans up after a test that stopped halfway.
    void TearDown() override {
        display->holdFrameSelection(false);
        graphics.reset();
        board::useBoardDisplay();
    }

    // Draws one picture on the test thread (the renderer thread has nothing
    // queued) and returns the frame it went into.
    DisplayRegion picture() {
        // Read before drawing, since this is the frame the picture is about to go into.
        const DisplayRegion r =
            graphics->getDrawTarget() == board::kFrameA ? DisplayRegion::FrameA : DisplayRegion::FrameB;
        graphics->drawAlgorithm();
        return r;
    }

    // Every call draws a new picture, which moves the ball's intensity on and lets a flash decay.
    // To compare several cells of one picture, call picture() once and read its frame.
    std::uint32_t cellOfPicture(int i, int j) { return display->pixel(picture(), i, j); }

    // Waits until the renderer has taken every queued operation.
    bool waitUntilTaken() {
        const auto end = std::chrono::steady_clock::now() + kDeadline;
        // Zero means that the operations have left the queue, not that the last of them has
        // finished running.
        while (graphics->pendingOperations() != 0) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::yield();
        }
        return true;
    }

    // Start of the off-screen surface, whose lines are 1280 words long, unlike the 800 of a frame.
    std::uint32_t* surface() { return display->mapRegion(DisplayRegion::OffScreen); }

    // The corner coordinates are inclusive, so 799 and 599 cover the whole frame.
    void clearFrameB() { display->draw2dFill(0, 0, 0, 799, 599, board::kFrameB, board::kFrameStride); }

    // Declared before the renderer, so that it is destroyed after it.
    std::shared_ptr<board::SimulatedDisplay> display;
    std::unique_ptr<Graphics> graphics;
};

// --- The glow field -------------------------------------------------------

struct CellCase {
    const char* name;
    // Runs on a fresh renderer before the one picture the case looks at.
    std::function<void(Graphics&)> setup;
    // A cell of the 100 x 75 field, not a panel pixel.
    int i, j;
    std::uint32_t expected;
};

// The expected colours are constants rather than results of plainCell, so a mistake shared by the
// renderer and the reference formula would still show here.
TEST_F(GraphicsTest, FieldCellsForKnownStates) {
    // Ball at its start (400, 300) is cell (50, 37); hidden, every cell gets
    // 60000 / (50² + 37² + 1) + 1 = 16.
    auto none = [](Graphics&) {};
    auto ballShown = [](Graphics& g) { g.showBall(true); };
    auto strings = [](Graphics& g) { g.showStrings(true); };
    const CellCase cases[] = {
        {"hidden ball, top-left", none, 0, 0, 0x081020},
        {"hidden ball, bottom-right", none, 99, 74, 0x081020},
        {"hidden ball at the corner lights every cell", [](Graphics& g) { g.setXYControlPosition(0, 0); }, 70, 70,
         0xFFFFFF},
        {"red palette", [](Graphics& g) { g.setGraphicsModeNormal(true); }, 10, 10, 0x100404},
        {"ball centre is limited to 255", ballShown, 50, 37, 0xFFFFFF},
        {"ball 20 cells right: 60000/401+1", ballShown, 70, 37, 0x4B96FF},
        {"ball 30 rows down: 60000/901+1", ballShown, 50, 67, 0x214386},
        {"ball far corner", ballShown, 0, 0, 0x081020},
        {"ball follows its position",
         [](Graphics& g) {
             // Pixel (160, 80) is cell (20, 10); there the divisor is 1 and the glow of 60001 is
             // limited to 255.
             g.showBall(true);
             g.setXYControlPosition(160, 80);
         },
         20, 10, 0xFFFFFF},
        {"string 5 on row 7 at column 96", strings, 96, 7, 0xFFFFFF},
        {"string 5 at the left edge: 10000/9217", strings, 0, 7, 0x081122},
        {"thin string one row off: 10000/101", strings, 96, 8, 0x3973E6},
        {"between strings 5 and 4", strings, 96, 13, 0x0A1428},
        {"pressed string 5 is broad",
         [](Graphics& g) {
             // Row 13 lies six rows from string 5 and six from string 4. The hidden ball gives 16,
             // the pressed string 55 and the other one 2, together 73: 0x24, 0x49 and 0x92 after
             // scaling.
             g.showStrings(true);
             g.setStringPressed(5, true);
         },
         96, 13, 0x244992},
        {"pressed string 0 leaves row 13 alone",
         [](Graphics& g) {
             // String 0 is on row 67, 54 rows away, where even the broad glow is 10000 / 14581 =
             // 0. What remains is 16 + 2 + 2 = 20.
             g.showStrings(true);
             g.setStringPressed(0, true);
         },
         96, 13, 0x0A1428},
        {"hidden strings ignore pressed flags", [](Graphics& g) { g.setStringPressed(5, true); }, 96, 7, 0x081020},
        {"sustain 0 first row", [](Graphics& g) { g.setSustainIndicator(0, true); }, 10, 65, 0x214284},
        {"sustain 0 last row", [](Graphics& g) { g.setSustainIndicator(0, true); }, 10, 74, 0x214284},
        {"sustain 0 above its band", [](Graphics& g) { g.setSustainIndicator(0, true); }, 10, 64, 0x081020},
        {"sustain 5 last row", [](Graphics& g) { g.setSustainIndicator(5, true); }, 99, 12, 0x214284},
        {"sustain 5 below its band", [](Graphics& g) { g.setSustainIndicator(5, true); }, 99, 13, 0x081020},
        {"sustain 2 band rows 39..51", [](Graphics& g) { g.setSustainIndicator(2, true); }, 0, 39, 0x214284},
        {"touch centre (with its flash)", [](Graphics& g) { g.setTouchIndicator(0, 400, 300); }, 50, 37, 0xFFFFFF},
        {"touch far away: 10000/3870, flash 100", [](Graphics& g) { g.setTouchIndicator(3, 400, 300); }, 0, 0,
         0x6D7688},
        // A touch reported on the panel's far edges (x 800, y 600) lies one
        // cell past the field, and still glows into it: 10000/101 ten cells
        // left, 10000/82 nine rows up.
        {"touch on the right edge, 10 cells left", [](Graphics& g) { g.setTouchIndicator(0, 800, 300); }, 90, 37,
         0x9DD7FF},
        {"touch on the bottom edge, 9 rows up", [](Graphics& g) { g.setTouchIndicator(2, 360, 600); }, 45, 66,
         0xA8EDFF},
        {"hidden touch gives no glow",
         [](Graphics& g) {
             // Hiding the touch takes its glow away but not the flash it set off: 100 is still
             // added to 8, 16 and 32.
             g.setTouchIndicator(1, 400, 300);
             g.hideTouchIndicator(1);
         },
         50, 37, 0x6C7484},
        {"flash screen", [](Graphics& g) { g.flashScreen(); }, 30, 30, 0xD0D8E8},
        {"flash with red palette",
         [](Graphics& g) {
             // A screen flash starts at 200, so the red palette's 16, 4, 4 become 216, 204, 204.
             g.flashScreen();
             g.setGraphicsModeNormal(true);
         },
         30, 30, 0xD8CCCC},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.name);
        // State set by one case would leak into the next, so each case gets a new renderer. The
        // one the framework built before the test body is torn down first.
        TearDown();
        SetUp();
        c.setup(*graphics);
        EXPECT_EQ(cellOfPicture(c.i, c.j), c.expected);
    }
}

// One renderer lives through all rounds, so each round must set or clear every input again; a
// touch left out here would still glow from the round before.
TEST_F(GraphicsTest, FieldMatchesItsDefinitionEverywhere) {
    // The fixed seed repeats the same rounds on every run, so a failing round number can be looked
    // at again with the same standard library.
    std::mt19937 random(6);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        FieldState s;
        // Mostly on the screen; sometimes far off it, where the renderer
        // falls back from its reciprocal table to plain division.
        const int reach = round % 5 == 4 ? 20000 : 799;
        s.ballShown = pick(0, 3) != 0;
        s.ballX = pick(0, reach);
        // Keeps the panel's 4:3 shape: 799 * 3 / 4 = 599 is the last line on the screen, and a
        // reach of 20000 gives 15000.
        s.ballY = pick(0, reach * 3 / 4);
        graphics->showBall(s.ballShown);
        graphics->setXYControlPosition(s.ballX, s.ballY);
        s.strings = pick(0, 3) != 0;
        graphics->showStrings(s.strings);
        // The range asked for goes beyond the accepted 6 to 12 on purpose. The reference must
        // therefore use the value the setter returns, and the offset that follows from it.
        s.spacing = graphics->setStringSpacing(pick(4, 14));
        s.offset = graphics->getStringOffset();
        for (int k = 0; k < 6; ++k) {
            s.pressed[k] = pick(0, 1) != 0;
            s.sustain[k] = pick(0, 2) == 0;
            graphics->setStringPressed(k, s.pressed[k]);
            graphics->setSustainIndicator(k, s.sustain[k]);
        }
        for (int n = 0; n < 5; ++n) {
            if (pick(0, 1) != 0) {
                s.touchX[n] = pick(0, reach);
                s.touchY[n] = pick(0, reach * 3 / 4);
                s.strength[n] = 10000;
                graphics->setTouchIndicator(n, s.touchX[n], s.touchY[n]);
            } else {
                // The strength in the new state is already 0, so only the renderer has to be told.
                graphics->hideTouchIndicator(n);
            }
        }
        s.red = pick(0, 1) != 0;
        graphics->setGraphicsModeNormal(s.red);
        // This has to come after the strings and touches are set, because the flash clears them;
        // set later, they would be present in the renderer and missing from the reference.
        if (pick(0, 4) == 0) {
            // Releases every string and lifts every touch.
            graphics->flashScreen();
            // The ball, the string display and the sustain flags stay as they were.
            for (bool& p : s.pressed) p = false;
            for (int& n : s.strength) n = 0;
        }
        // Both values must be read before the picture is drawn, because drawing uses them and then
        // moves them on. Whether a touch flashed depends on the rounds before, so the level is
        // asked for instead of being predicted.
        s.flash = graphics->getFlashLevel();
        s.intensity = static_cast<unsigned>(graphics->getBallIntensity());

        const DisplayRegion r = picture();
        // All wrong cells are counted but only the first three are printed; a broken formula could
        // otherwise report 7500 of them.
        int wrong = 0;
        for (int j = 0; j < 75; ++j)
            for (int i = 0; i < 100; ++i)
                if (display->pixel(r, i, j) != plainCell(s, i, j) && ++wrong <= 3)
                    ADD_FAILURE() << "cell (" << i << ", " << j << "): " << std::hex << display->pixel(r, i, j)
                                  << " instead of " << plainCell(s, i, j);
        ASSERT_EQ(wrong, 0);
    }
}

// The worst case of the benchmark, with touches in the four corners of the
// field and strings both pressed and not, against the definition.
TEST_F(GraphicsTest, FullFieldWithTouchesInEveryCornerMatchesItsDefinition) {
    FieldState s;
    s.ballShown = true;
    s.ballX = 300;
    s.ballY = 240;
    s.strings = true;
    graphics->showBall(true);
    graphics->setXYControlPosition(300, 240);
    graphics->showStrings(true);
    // The narrowest spacing puts the strings on rows 22 to 52, where their glows overlap most.
    s.spacing = graphics->setStringSpacing(6);
    s.offset = graphics->getStringOffset();
    for (int k = 0; k < 6; ++k) {
        // Strings 0, 2 and 4 are pressed, so broad and thin ones alternate.
        s.pressed[k] = k % 2 == 0;
        s.sustain[k] = true;
        graphics->setStringPressed(k, s.pressed[k]);
        graphics->setSustainIndicator(k, true);
    }
    // Panel pixels: 799 / 8 = 99 and 599 / 8 = 74 give the four corner cells, and the fifth touch
    // falls in cell (50, 37) near the middle.
    const unsigned corners[5][2] = {{0, 0}, {799, 0}, {0, 599}, {799, 599}, {404, 301}};
    for (int n = 0; n < 5; ++n) {
        s.touchX[n] = corners[n][0];
        s.touchY[n] = corners[n][1];
        s.strength[n] = 10000;
        graphics->setTouchIndicator(n, corners[n][0], corners[n][1]);
    }
    // Taken before drawing for the same reason as in the random test: the picture changes both.
    s.flash = graphics->getFlashLevel();
    s.intensity = static_cast<unsigned>(graphics->getBallIntensity());
    const DisplayRegion r = picture();
    for (int j = 0; j < 75; ++j)
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(display->pixel(r, i, j), plainCell(s, i, j)) << "cell (" << i << ", " << j << ")";
}

// The field is 100 x 75 words in the top-left corner of a frame with 800 words a line. Cell (99,
// 74) is its last; the pixels just right of it and just below it must keep the marker, which a
// wrong line length or one loop step too many would overwrite.
TEST_F(GraphicsTest, PictureWritesOnlyTheFieldCornerOfItsFrame) {
    std::uint32_t* frameB = display->mapRegion(DisplayRegion::FrameB);
    for (std::size_t k = 0; k < 800 * 600; ++k) frameB[k] = 0xABCDEF;
    ASSERT_EQ(picture(), DisplayRegion::FrameB);
    EXPECT_EQ(display->pixel(DisplayRegion::FrameB, 99, 74), 0x081020u);
    EXPECT_EQ(display->pixel(DisplayRegion::FrameB, 100, 0), 0xABCDEFu);
    EXPECT_EQ(display->pixel(DisplayRegion::FrameB, 0, 75), 0xABCDEFu);
    EXPECT_EQ(display->pixel(DisplayRegion::FrameB, 799, 599), 0xABCDEFu);
}

TEST_F(GraphicsTest, FieldBreathesBetweenItsLimits) {
    struct Case {
        int pictures;
        int intensity;
    };
    // 60000 rises by 3000 to 123000 (the first value above 120000), falls to
    // 24000 (the first below 25000) and rises again.
    const Case cases[] = {{0, 60000}, {1, 63000}, {20, 120000}, {21, 123000}, {22, 120000},
                          {54, 24000}, {55, 27000}, {87, 123000}, {88, 120000}};
    int done = 0;
    // The counts run from the start of the test, not from the case before, so the table has to
    // stay in ascending order.
    for (const Case& c : cases) {
        while (done < c.pictures) {
            graphics->drawAlgorithm();
            ++done;
        }
        EXPECT_EQ(graphics->getBallIntensity(), c.intensity) << "after " << c.pictures << " pictures";
    }
    // The hidden ball's even term breathes with it: 120000 / 3870 + 1 = 32.
    EXPECT_EQ(cellOfPicture(10, 10), 0x102040u);
}

TEST_F(GraphicsTest, FlashDecaysByTwentyPerPicture) {
    struct Case {
        const char* name;
        std::function<void(Graphics&)> start;
        int pictures;
        int level;
    };
    // A screen flash starts at 200 and a touch flash at 100, which gives ten and five pictures
    // until they are gone. The case with 12 pictures shows that the level stops at 0 instead of
    // going negative.
    auto screen = [](Graphics& g) { g.flashScreen(); };
    auto touch = [](Graphics& g) { g.setTouchIndicator(2, 10, 10); };
    const Case cases[] = {
        {"screen flash, 9 pictures", screen, 9, 20},
        {"screen flash, 10 pictures", screen, 10, 0},
        {"screen flash, 12 pictures", screen, 12, 0},
        {"touch flash, 4 pictures", touch, 4, 20},
        {"touch flash, 5 pictures", touch, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.start(*graphics);
        for (int n = 0; n < c.pictures; ++n) graphics->drawAlgorithm();
        EXPECT_EQ(graphics->getFlashLevel(), c.level);
    }
    // Gone means gone from the picture too.
    FieldState s;
    // The renderer of the last case is still in use here, with touch 2 down and its flash over.
    // The reference therefore includes that touch and leaves the flash at 0. Intensity 75000 gives
    // 20 and the touch 10000 / 3043 = 3, so the cell has g = 23. Another case at the end of the
    // table would need another state here.
    s.intensity = static_cast<unsigned>(graphics->getBallIntensity());
    s.touchX[2] = s.touchY[2] = 10;
    s.strength[2] = 10000;
    EXPECT_EQ(cellOfPicture(40, 40), plainCell(s, 40, 40));
}

TEST_F(GraphicsTest, OnlyANewTouchFlashes) {
    graphics->setTouchIndicator(0, 400, 300);
    EXPECT_EQ(graphics->getFlashLevel(), 100);
    graphics->drawAlgorithm();
    EXPECT_EQ(graphics->getFlashLevel(), 80);

    // Moving the touch: no new flash, and its glow (full strength) moves.
    graphics->setTouchIndicator(0, 80, 40);
    EXPECT_EQ(graphics->getFlashLevel(), 80);
    // Drawn while the level is 80; afterwards it is 60.
    const DisplayRegion r = picture();
    EXPECT_EQ(display->pixel(r, 10, 5), 0xFFFFFFu);
    // At the old place only the far glow: 63000 / 3870 + 1 + 10000 / 2001 = 21,
    // with flash 80.
    EXPECT_EQ(display->pixel(r, 50, 25), 0x5A657Au);

    // Another indicator coming down flashes again; so does this one once
    // lifted and put down again.
    graphics->setTouchIndicator(4, 0, 0);
    // The level is set to 100, not raised by 100: the 60 left over would otherwise make 160.
    EXPECT_EQ(graphics->getFlashLevel(), 100);
    // Brings the level down to 80 first, so that the 100 expected at the end can only come from a
    // new flash.
    graphics->drawAlgorithm();
    graphics->hideTouchIndicator(0);
    graphics->setTouchIndicator(0, 80, 40);
    EXPECT_EQ(graphics->getFlashLevel(), 100);
}

TEST_F(GraphicsTest, StringSpacingClampsAndCentresTheStrings) {
    struct Case {
        int asked, spacing, offset;
    };
    // Requests are limited to 6 to 12. The offset then centres the five gaps in 75 rows, rounded
    // down: (75 - 5 * 12) / 2 = 7, (75 - 45) / 2 = 15 and (75 - 30) / 2 = 22.
    const Case cases[] = {{20, 12, 7}, {13, 12, 7}, {12, 12, 7}, {9, 9, 15}, {6, 6, 22}, {3, 6, 22}, {-5, 6, 22}};
    graphics->showStrings(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(graphics->setStringSpacing(c.asked), c.spacing);
        EXPECT_EQ(graphics->getStringSpacing(), c.spacing);
        EXPECT_EQ(graphics->getStringOffset(), c.offset);
        // Each string's line lights column 96 of its row; the row above the
        // top string stays dim.
        const DisplayRegion r = picture();
        for (int s = 0; s < 6; ++s) EXPECT_EQ(display->pixel(r, 96, c.offset + s * c.spacing), 0xFFFFFFu);
        // Three rows above the top string its glow is down to 10000 / 901 = 11.
        EXPECT_NE(display->pixel(r, 96, c.offset - 3), 0xFFFFFFu);
    }
}

// There are five touches and six strings, so 5 and 6 are the first indices past the end. An
// ignored touch must not flash either, and the cell checked is the one it would have lit.
TEST_F(GraphicsTest, StateOutOfRangeIsIgnored) {
    graphics->setTouchIndicator(5, 400, 300);
    graphics->hideTouchIndicator(7);
    graphics->setStringPressed(6, true);
    graphics->setSustainIndicator(200, true);
    EXPECT_EQ(graphics->getFlashLevel(), 0);
    EXPECT_EQ(cellOfPicture(50, 37), 0x081020u);
}

// --- The renderer thread --------------------------------------------------

TEST_F(GraphicsTest, StartsWithFrameAShownScaledAndBNext) {
    EXPECT_EQ(display->shownFrame(), LcdFrame::A);
    EXPECT_TRUE(display->scaled());
    // Drawing starts in the frame that is not on the panel, so a half-drawn picture is never seen.
    EXPECT_EQ(graphics->getDrawTarget(), board::kFrameB);
    EXPECT_EQ(display->panelPixel(400, 300), 0u);
}

TEST_F(GraphicsTest, EachDrawShowsItsPictureAndSwapsFrames) {
    // The waits below are relative to this count, so selections made before the test do not
    // matter.
    const std::uint64_t base = display->frameSelections();
    graphics->showBall(true);
    graphics->setXYControlPosition(400, 300);
    graphics->draw();
    ASSERT_TRUE(display->waitForFrameSelections(base + 1, kDeadline));
    EXPECT_EQ(display->shownFrame(), LcdFrame::B);
    EXPECT_EQ(graphics->getDrawTarget(), board::kFrameA);
    EXPECT_EQ(display->panelPixel(404, 300), 0xFFFFFFu);  // cell (50, 37), enlarged
    EXPECT_EQ(display->panelPixel(0, 0), 0x081020u);

    // Cell (0, 0) was dark in the first picture, so white there shows that the second frame holds
    // a new picture and not the old one.
    graphics->setXYControlPosition(0, 0);
    graphics->draw();
    ASSERT_TRUE(display->waitForFrameSelections(base + 2, kDeadline));
    EXPECT_EQ(display->shownFrame(), LcdFrame::A);
    EXPECT_EQ(graphics->getDrawTarget(), board::kFrameB);
    EXPECT_EQ(display->panelPixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(graphics->getBallIntensity(), 66000);
}

// The renderer shows at most one picture per 20 ms: it rests that long after
// every flip, however much work is waiting.
TEST_F(GraphicsTest, PicturesArePacedTwentyMillisecondsApart) {
    const std::uint64_t base = display->frameSelections();
    const auto start = std::chrono::steady_clock::now();
    for (std::uint64_t n = 1; n <= 5; ++n) {
        graphics->draw();
        // Each picture is waited for before the next is queued. Queued together, untaken ones
        // would be dropped for newer ones and the count would never be reached. Only a lower time
        // limit is checked, so a slow machine cannot fail the test.
        ASSERT_TRUE(display->waitForFrameSelections(base + n, kDeadline));
    }
    // The fifth picture comes after the rests of the first four.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(80));
}

TEST_F(GraphicsTest, PictureNotYetTakenIsDroppedForTheNewerOne) {
    const std::uint64_t base = display->frameSelections();
    // Set before the first picture is queued, so that its flip is sure to be caught.
    display->holdFrameSelection(true);
    graphics->draw();
    // The renderer is now inside its first flip and takes nothing else.
    ASSERT_TRUE(display->waitUntilSelectionHeld(kDeadline));
    graphics->draw();
    graphics->draw();
    // One call of draw() queues two operations, so a count of 2 is a single picture; had both been
    // kept it would be 4.
    EXPECT_EQ(graphics->pendingOperations(), 2u);  // only the newest picture waits

    display->holdFrameSelection(false);
    ASSERT_TRUE(display->waitForFrameSelections(base + 2, kDeadline));
    EXPECT_EQ(graphics->pendingOperations(), 0u);
    // Each computed picture adds 3000 to the initial 60000, so a third one would show as 69000.
    EXPECT_EQ(graphics->getBallIntensity(), 66000);  // two pictures computed, not three
}

TEST_F(GraphicsTest, PausedRendererDiscardsWorkWithoutDrawing) {
    graphics->setPaused(true);
    EXPECT_TRUE(graphics->isPaused());
    const std::uint64_t base = display->frameSelections();
    const std::uint32_t target = graphics->getDrawTarget();
    for (int n = 0; n < 3; ++n) graphics->draw();
    // The queue has to empty even while paused, or old pictures would pile up and appear when
    // drawing goes on.
    ASSERT_TRUE(waitUntilTaken());
    EXPECT_EQ(graphics->getDrawTarget(), target);
    EXPECT_EQ(display->frameSelections(), base);
    EXPECT_EQ(graphics->getBallIntensity(), 60000);
    EXPECT_EQ(display->pixel(DisplayRegion::FrameB, 0, 0), 0u);

    graphics->setPaused(false);
    // Asks for a new picture, since those queued during the pause are gone.
    graphics->draw();
    ASSERT_TRUE(display->waitForFrameSelections(base + 1, kDeadline));
    EXPECT_EQ(display->shownFrame(), LcdFrame::B);
}

// With nothing to draw (menus open: paused, no update cycles) the renderer
// thread sleeps instead of looking again and again; a picture queued after a
// long idle is still drawn at once, and a stop ends the sleeping thread.
TEST_F(GraphicsTest, IdleRendererSleepsUntilAPictureOrTheStop) {
    const std::uint64_t base = display->frameSelections();
    graphics->setPaused(true);
    graphics->draw();
    ASSERT_TRUE(waitUntilTaken());
    // Past the set it just took (executing nothing while paused).
    std::this_thread::sleep_for(50ms);
    // The baseline is taken after a rest, so the work just discarded is not counted as idle
    // looking.
    const std::uint64_t before = graphics->rendererLooks();
    std::this_thread::sleep_for(200ms);
    // A look or two for a set taken late on a busy machine, or a stray
    // wake-up; a renderer that polls looks thousands of times.
    EXPECT_LE(graphics->rendererLooks() - before, 2u);
    EXPECT_EQ(display->frameSelections(), base);

    graphics->setPaused(false);
    const std::uint64_t beforePicture = graphics->rendererLooks();
    graphics->draw();
    ASSERT_TRUE(display->waitForFrameSelections(base + 1, kDeadline));
    // Taking that picture was a look: the count above counts.
    EXPECT_GT(graphics->rendererLooks(), beforePicture);

    std::this_thread::sleep_for(50ms);  // asleep again
    const auto stopAsked = std::chrono::steady_clock::now();
    // Nothing is queued any more, so the stop itself has to wake the thread. TearDown later resets
    // an already empty pointer, which does nothing.
    graphics.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - stopAsked, 2s) << "the sleeping renderer did not stop";
}

TEST_F(GraphicsTest, QueuedClearAndAnimationRunInOrderWithTheFlip) {
    const std::uint64_t base = display->frameSelections();
    animation_t inactive;
    graphics->possiblyDrawAnimation(&inactive);  // not active: not queued
    EXPECT_EQ(graphics->pendingOperations(), 0u);

    // A marker that has to disappear, so the check below cannot pass on what was there before.
    surface()[0] = 0x123456;
    graphics->possiblyClearScreen(0x00FF00);
    // Queued last: once this flip is seen, the clear before it has been carried out.
    graphics->possiblyFlip();
    ASSERT_TRUE(display->waitForFrameSelections(base + 1, kDeadline));
    // 800 x 600 words from the surface's base, at the frames' line length.
    EXPECT_EQ(surface()[0], 0x00FF00u);
    EXPECT_EQ(surface()[800 * 600 - 1], 0x00FF00u);
    EXPECT_EQ(surface()[800 * 600], 0u);
}

TEST_F(GraphicsTest, MenuModeShowsBlackFrameAUnscaled) {
    std::uint32_t* frameA = display->mapRegion(DisplayRegion::FrameA);
    // Makes frame A visibly not black, so the black expected later must have been written by the
    // switch to menu mode.
    for (std::size_t k = 0; k < 800 * 600; ++k) frameA[k] = 0x777777;
    const std::uint64_t base = display->frameSelections();
    graphics->draw();  // drawn into B, which is then shown
    ASSERT_TRUE(display->waitForFrameSelections(base + 1, kDeadline));
    ASSERT_EQ(display->shownFrame(), LcdFrame::B);

    // Pausing comes first, as the renderer could otherwise draw or flip again while the display is
    // being changed.
    graphics->setPaused(true);
    graphics->hideFloatingWindows();
    graphics->setLCDUnScaled();
    EXPECT_EQ(display->shownFrame(), LcdFrame::A);
    EXPECT_FALSE(display->scaled());
    EXPECT_EQ(display->panelPixel(0, 0), 0u);
    EXPECT_EQ(display->panelPixel(799, 599), 0u);
    graphics->setLCDScaled();
    EXPECT_TRUE(display->scaled());
}

// --- What the panel shows ---------------------------------------------------

std::vector<unsigned char> readPng(const std::string& path, unsigned& width, unsigned& height) {
    // Gives the pixels as R, G, B bytes, or an empty vector if the file cannot be read. A file
    // that cannot even be opened leaves width and height as the caller set them.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return {};
    // Asks libpng to convert to three bytes a pixel whatever the file holds. It must be set before
    // the buffer is sized, since PNG_IMAGE_SIZE depends on the format.
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    // A row stride of 0 packs the rows tightly, so pixel (x, y) starts at byte (y * width + x) *
    // 3.
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) return {};
    width = image.width;
    height = image.height;
    return rgb;
}

TEST_F(GraphicsTest, StartUpPictureAsPngIsAnEvenDarkField) {
    const std::uint64_t base = display->frameSelections();
    graphics->draw();
    ASSERT_TRUE(display->waitForFrameSelections(base + 1, kDeadline));
    const std::string path = root.path() + "/startup.png";
    ASSERT_TRUE(display->writePng(path));

    unsigned width = 0, height = 0;
    const std::vector<unsigned char> rgb = readPng(path, width, height);
    // An unreadable file leaves both sizes at 0 and stops the test here; the loop below would
    // otherwise run over no pixels and find nothing wrong.
    ASSERT_EQ(width, 800u);
    ASSERT_EQ(height, 600u);
    int wrong = 0;
    for (std::size_t p = 0; p < rgb.size(); p += 3)
        if (rgb[p] != 8 || rgb[p + 1] != 16 || rgb[p + 2] != 32) ++wrong;
    EXPECT_EQ(wrong, 0);
}

TEST_F(GraphicsTest, PngShowsTheGlowEnlargedEightTimes) {
    graphics->showBall(true);
    graphics->setXYControlPosition(200, 200);  // cell (25, 25)
    graphics->showStrings(true);
    const std::uint64_t base = display->frameSelections();
    graphics->draw();
    ASSERT_TRUE(display->waitForFrameSelections(base + 1, kDeadline));
    const std::string path = root.path() + "/glow.png";
    ASSERT_TRUE(display->writePng(path));

    unsigned width = 0, height = 0;
    const std::vector<unsigned char> rgb = readPng(path, width, height);
    ASSERT_EQ(rgb.size(), 800u * 600u * 3u);
    // Joins the three bytes to 0xRRGGBB, the form the display's own pixel readers use.
    auto at = [&](int x, int y) {
        const std::size_t p = (static_cast<std::size_t>(y) * 800 + x) * 3;
        return static_cast<std::uint32_t>(rgb[p]) << 16 | rgb[p + 1] << 8 | rgb[p + 2];
    };
    // The ball's cell covers panel pixels 200..207 x 200..207.
    EXPECT_EQ(at(200, 200), 0xFFFFFFu);
    EXPECT_EQ(at(207, 207), 0xFFFFFFu);
    // Each cell is an 8 x 8 block of the panel.
    for (int y = 0; y < 600; y += 37)
        for (int x = 0; x < 800; x += 29) ASSERT_EQ(at(x, y), at(x / 8 * 8, y / 8 * 8)) << x << ", " << y;
    // Far from the ball and the strings it stays dark; glow falls off.
    EXPECT_LT(rgb[(599 * 800 + 0) * 3 + 2], 64);
    // Compares blue five cells from the ball, where it reaches 255, with 25 cells: there the ball
    // gives 60000 / 626 + 1 = 96 and the two nearest strings 1 each, so blue is 2 * 98 = 196.
    EXPECT_GT(at(240, 200) & 0xFF, at(400, 200) & 0xFF);
}

// --- Images in the off-screen surface --------------------------------------

std::string bmpFile(int bpp, std::size_t pixels, std::size_t extraBytes = 0) {
    // A header of 54 bytes with nothing filled in but the two letters at its start; the image's
    // size and depth are passed to loadBMP separately.
    std::string data(54, '\0');
    data[0] = 'B';
    data[1] = 'M';
    const int bytes = bpp / 8;
    // Pixels follow each other without the padding a BMP line usually has. The term p / 251 keeps
    // the pattern from repeating every 256 pixels: pixel 256 starts with byte 1 where pixel 0
    // starts with 0, so a misplaced chunk is noticed.
    for (std::size_t p = 0; p < pixels; ++p)
        for (int b = 0; b < bytes; ++b) data.push_back(static_cast<char>((p * 7 + b * 61 + p / 251) & 0xFF));
    data.append(extraBytes, '\x5A');
    return data;
}

// The word expected for pixel p of such a file, with the first byte lowest. Pixel 1 has the bytes
// 7, 68 and 129, which makes 0x814407 at 24 bits. The formula must stay the same as in bmpFile.
std::uint32_t bmpWord(int bpp, std::size_t p) {
    auto byte = [&](int b) { return static_cast<std::uint32_t>((p * 7 + b * 61 + p / 251) & 0xFF); };
    if (bpp == 24) return byte(2) << 16 | byte(1) << 8 | byte(0);
    return byte(3) << 24 | byte(2) << 16 | byte(1) << 8 | byte(0);
}

TEST_F(GraphicsTest, BmpPixelsLandInFileOrderLineByLine) {
    struct Case {
        const char* name;
        int bpp, width, height, x, y;
        // May be fewer than width * height: the pixels that are missing from the file must then
        // leave the surface as it was.
        std::size_t pixelsInFile;
    };
    const Case cases[] = {
        {"24-bit", 24, 3, 2, 100, 50, 6},
        {"32-bit", 32, 3, 2, 100, 50, 6},
        {"24-bit over a read chunk", 24, 120, 100, 7, 3, 12000},
        {"32-bit over a read chunk", 32, 100, 90, 1100, 20, 9000},
        {"24-bit file ends early", 24, 4, 4, 10, 10, 10},
        {"32-bit file ends early", 32, 4, 4, 10, 10, 7},
        {"24-bit one pixel wide", 24, 1, 3, 5, 5, 3},
        {"32-bit one line high", 32, 3, 1, 5, 5, 3},
    };
    // Its top byte is not 0, so no 24-bit pixel can be mistaken for it.
    constexpr std::uint32_t kUntouched = 0xDEADBEEF;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = "image.bmp";
        // The file ends in 2 or 3 extra bytes, one short of a whole pixel, which must not be drawn
        // as one.
        root.writeFile(file, bmpFile(c.bpp, c.pixelsInFile, c.bpp / 8 - 1));
        std::uint32_t* s = surface();
        // Marks one line more than the image has, to catch a write below it.
        for (int r = 0; r < c.height + 1; ++r)
            for (int k = 0; k < c.width; ++k) s[(c.y + r) * 1280 + c.x + k] = kUntouched;

        // A file that ends early still counts as loaded and returns 1.
        EXPECT_EQ(graphics->loadBMP(root.path() + "/" + file, s, c.x, c.y, c.width, c.height, c.bpp), 1);
        const std::size_t all = static_cast<std::size_t>(c.width) * c.height;
        for (std::size_t p = 0; p < all; ++p) {
            const int px = c.x + static_cast<int>(p % c.width), py = c.y + static_cast<int>(p / c.width);
            const std::uint32_t want = p < c.pixelsInFile ? bmpWord(c.bpp, p) : kUntouched;
            ASSERT_EQ(display->pixel(DisplayRegion::OffScreen, px, py), want) << "pixel " << p;
        }
        EXPECT_EQ(display->pixel(DisplayRegion::OffScreen, c.x, c.y + c.height), kUntouched);
    }
}

TEST_F(GraphicsTest, BmpNeverWritesPastTheSurface) {
    root.writeFile("tall.bmp", bmpFile(32, 16));
    std::uint32_t* frameB = display->mapRegion(DisplayRegion::FrameB);
    frameB[0] = frameB[1] = 0x13579B;
    EXPECT_EQ(graphics->loadBMP(root.path() + "/tall.bmp", surface(), 0, 1918, 4, 4, 32), 1);
    EXPECT_EQ(display->pixel(DisplayRegion::OffScreen, 3, 1919), bmpWord(32, 7));
    EXPECT_EQ(frameB[0], 0x13579Bu);
    EXPECT_EQ(frameB[1], 0x13579Bu);
}

TEST_F(GraphicsTest, BmpRefusalsAreReported) {
    struct Case {
        const char* name;
        bool exists;
        int bpp;
        const char* message;
    };
    const Case cases[] = {
        {"missing file", false, 24, "can not open "},
        {"16-bit", true, 16, "only 24 and 32 bpp supported! \n"},
    };
    root.writeFile("some.bmp", bmpFile(24, 4));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = root.path() + (c.exists ? "/some.bmp" : "/none.bmp");
        // A refused image must leave the surface alone.
        surface()[0] = 0x42;
        testing::internal::CaptureStdout();
        EXPECT_EQ(graphics->loadBMP(path, surface(), 0, 0, 2, 2, c.bpp), -1);
        const std::string out = testing::internal::GetCapturedStdout();
        // The text is compared whole, so nothing else may print meanwhile; that is why SetUp waits
        // for the renderer's own start-up line. Only the message for a missing file carries the
        // path.
        EXPECT_EQ(out, c.exists ? std::string(c.message) : std::string(c.message) + path + " \n");
        EXPECT_EQ(surface()[0], 0x42u);
    }
}

TEST_F(GraphicsTest, ImageJoinsTheAnimation) {
    root.writeFile("a.bmp", bmpFile(24, 6));
    animation_t a;
    EXPECT_EQ(graphics->createAnimation(&a, 40, 2, false, true, true), 0);
    graphics->addImageToAnimation(&a, root.path() + "/a.bmp", 16, 8, 3, 2, 24);
    ASSERT_EQ(a.frames.size(), 1u);
    EXPECT_EQ(a.frames[0].x, 16);
    EXPECT_EQ(a.frames[0].height, 2);
    EXPECT_EQ(a.frames[0].bpp, 24);
    EXPECT_TRUE(a.active.load());
    // The image is 3 x 2 at (16, 8), so its last pixel, number 5, lands at (18, 9).
    EXPECT_EQ(display->pixel(DisplayRegion::OffScreen, 18, 9), bmpWord(24, 5));
}

// --- Copies to the screen ---------------------------------------------------

// Surface pixel (x, y) holds a value naming its place, never 0.
std::uint32_t surfaceValue(int x, int y) { return static_cast<std::uint32_t>(y) << 12 | static_cast<std::uint32_t>(x) | 0x1000000; }

// Clipping has to move the source along with the target. An image at x = -5 loses its first five
// columns: copying starts at source column 32 + 5 = 37 and is 16 - 5 = 11 wide. When an edge only
// touches the screen's border, nothing is copied.
TEST_F(GraphicsTest, ImageCopiesAreClippedAtEveryEdge) {
    struct Case {
        const char* name;
        int x, y;             // where the image is asked to go
        image_dma_frame image;
        int dx, dy, sx, sy, w, h;  // what must arrive: w x h from (sx, sy) at (dx, dy)
    };
    const image_dma_frame small{32, 16, 16, 8, 32};
    const Case cases[] = {
        {"inside", 100, 100, small, 100, 100, 32, 16, 16, 8},
        {"left edge", -5, 100, small, 0, 100, 37, 16, 11, 8},
        {"right edge", 790, 100, small, 790, 100, 32, 16, 10, 8},
        {"top edge", 100, -3, small, 100, 0, 32, 19, 16, 5},
        {"bottom edge", 100, 596, small, 100, 596, 32, 16, 16, 4},
        {"top-left corner", -5, -3, small, 0, 0, 37, 19, 11, 5},
        {"bottom-right corner", 795, 597, small, 795, 597, 32, 16, 5, 3},
        {"off the left", -16, 100, small, 0, 0, 0, 0, 0, 0},
        {"off the right", 800, 100, small, 0, 0, 0, 0, 0, 0},
        {"off the top", 100, -8, small, 0, 0, 0, 0, 0, 0},
        {"off the bottom", 100, 600, small, 0, 0, 0, 0, 0, 0},
        {"wider than the screen", -50, 10, {0, 0, 900, 1, 32}, 0, 10, 50, 0, 800, 1},
    };
    // 40 lines are enough, since the lowest source line used is 23.
    std::uint32_t* s = surface();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 1280; ++x) s[y * 1280 + x] = surfaceValue(x, y);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the copy of the case before, which would otherwise count as wrong pixels.
        clearFrameB();
        image_dma_frame image = c.image;
        // Nothing has been flipped in this test, so the copy goes to frame B.
        graphics->drawDMAImage(c.x, c.y, &image);
        int wrong = 0;
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                const bool inside = x >= c.dx && x < c.dx + c.w && y >= c.dy && y < c.dy + c.h;
                const std::uint32_t want = inside ? surfaceValue(c.sx + x - c.dx, c.sy + y - c.dy) : 0;
                if (display->pixel(DisplayRegion::FrameB, x, y) != want && ++wrong <= 3)
                    ADD_FAILURE() << "at (" << x << ", " << y << ")";
            }
        }
        EXPECT_EQ(wrong, 0);
        // Nothing spills past frame B into the gap or frame A.
        EXPECT_EQ(display->pixel(DisplayRegion::FrameA, 0, 0), 0u);
    }
}

// --- Animations -------------------------------------------------------------

TEST_F(GraphicsTest, AnimationsStepThroughTheirFrames) {
    struct Case {
        const char* name;
        bool pingPong, loop;
        std::vector<int> currents;  // after each step, starting from 0
        bool activeAtEnd;
    };
    // Played once, an animation returns to frame 0 and turns inactive. Ping-pong holds each end
    // frame for two steps before it turns round, and goes on although loop is off.
    const Case cases[] = {
        {"once", false, false, {1, 2, 0}, false},
        {"loop", false, true, {1, 2, 0, 1}, true},
        {"ping-pong", true, false, {1, 2, 2, 1, 0, 0, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        animation_t a;
        graphics->createAnimation(&a, 3, 0, true, c.pingPong, c.loop);
        a.frames.assign(3, image_dma_frame{0, 0, 4, 4, 32});
        for (std::size_t n = 0; n < c.currents.size(); ++n) {
            // One call draws and moves one step on, so the index checked next is the one the
            // following call will use.
            graphics->drawAnimation(&a);
            EXPECT_EQ(a.current, c.currents[n]) << "step " << n + 1;
        }
        EXPECT_EQ(a.active.load(), c.activeAtEnd);
    }
    // Alignment 0 drew none of it.
    EXPECT_EQ(display->pixel(DisplayRegion::FrameB, 0, 0), 0u);
}

TEST_F(GraphicsTest, AnimationFramesAreAlignedToTheAnchor) {
    struct Case {
        const char* name;
        int align;
        // The image is 4 pixels high, so centring puts its top at 50 - 2 = 48; centred sideways as
        // well, its left edge is 100 - 2 = 98.
        int left, top;  // of the 4 x 4 image anchored at (100, 50); left < 0: nothing
    };
    const Case cases[] = {
        {"left edge, vertical centre", 1, 100, 48},
        {"centred", 2, 98, 48},
        {"no alignment", 3, -1, -1},
    };
    display->draw2dFill(0xABCDEF, 0, 0, 3, 3, board::kOffScreen, board::kOffScreenStride);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearFrameB();
        animation_t a;
        graphics->createAnimation(&a, 1, c.align, true, false, true);
        a.frames.push_back({0, 0, 4, 4, 32});
        a.x = 100;
        a.y = 50;
        graphics->drawAnimation(&a);
        // The area checked reaches at least two pixels past either position on each side, so an
        // image shifted by one is found.
        for (int y = 44; y < 56; ++y)
            for (int x = 94; x < 106; ++x) {
                const bool inside = c.left >= 0 && x >= c.left && x < c.left + 4 && y >= c.top && y < c.top + 4;
                ASSERT_EQ(display->pixel(DisplayRegion::FrameB, x, y), inside ? 0xABCDEFu : 0u) << x << ", " << y;
            }
    }
}

TEST_F(GraphicsTest, AnimationWithoutAFrameToShowIsNotDrawn) {
    // Gives the frames a colour, so one drawn by mistake would not be black on black.
    display->draw2dFill(0xABCDEF, 0, 0, 3, 3, board::kOffScreen, board::kOffScreenStride);
    struct Case {
        const char* name;
        int frames, current;
    };
    const Case cases[] = {{"no frames", 0, 0}, {"index past the end", 2, 2}, {"negative index", 2, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        animation_t a;
        // Alignment 2 would centre the image on (10, 10), so the pixel checked below would be
        // covered if anything were drawn.
        graphics->createAnimation(&a, 1, 2, true, false, false);
        a.frames.assign(static_cast<std::size_t>(c.frames), image_dma_frame{0, 0, 4, 4, 32});
        a.current = c.current;
        a.x = 10;
        a.y = 10;
        graphics->drawAnimation(&a);
        EXPECT_EQ(display->pixel(DisplayRegion::FrameB, 10, 10), 0u);
    }
}

// --- Without display hardware ----------------------------------------------

TEST_F(BoardFixture, RendererStopsWhenDisplayMemoryCannotBeMapped) {
    board::useBoardDisplay();  // and no "/dev/mem" under the test root
    // Capturing has to start before the renderer is built, because it reports the failure while it
    // is being constructed.
    testing::internal::CaptureStderr();
    Graphics graphics(0, nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    // rfind with position 0 matches only at the start, so this must be the first message. The next
    // check makes sure that no mapping is tried after the open has failed.
    EXPECT_EQ(err.rfind("Cannot open memory device.\n", 0), 0u) << err;
    EXPECT_EQ(err.find("Unable to map memory"), std::string::npos) << err;
    EXPECT_NE(err.find("Graphics not started"), std::string::npos) << err;
    EXPECT_FALSE(graphics.isRunning());

    // Everything stays harmless, and queued pictures do not pile up.
    for (int n = 0; n < 50; ++n) graphics.draw();
    // No thread takes anything here, yet each new picture replaces the one waiting, so just the
    // two operations of the last remain.
    EXPECT_EQ(graphics.pendingOperations(), 2u);
    graphics.hideFloatingWindows();
    graphics.clearScreen(0);
    graphics.setLCDUnScaled();
    graphics.drawAlgorithm();
    image_dma_frame frame{0, 0, 4, 4, 32};
    graphics.drawDMAImage(0, 0, &frame);
    // Without display memory drawAlgorithm computes no picture, so the intensity has not moved
    // from its initial value.
    EXPECT_EQ(graphics.getBallIntensity(), 60000);
}

TEST_F(BoardFixture, UnreadableAnimationImageEndsTheProgram) {
    // A renderer without hardware has no thread, so the death test may fork
    // (re-executing the binary is not possible under an emulator).
    board::useBoardDisplay();
    // Only keeps the start-up complaints out of the test's output; the text is not looked at.
    testing::internal::CaptureStderr();
    Graphics graphics(0, nullptr);
    testing::internal::GetCapturedStderr();
    animation_t a;
    // The call runs in a child process, so the exit with code 1 ends that child and not the test
    // program. The message is matched as a regular expression, hence the escaped dots.
    EXPECT_EXIT(graphics.addImageToAnimation(&a, "/no/such.bmp", 0, 0, 1, 1, 24), testing::ExitedWithCode(1),
                "Could not open file /no/such\\.bmp\\.");
}

}  // namespace
