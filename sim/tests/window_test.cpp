// The simulator's window under a virtual X server: its picture is the
// panel's, pixel for pixel, enlarged glow, full frames and turned alike; the neck
// below shows the held buttons; the mouse acts as a finger and on the neck.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "sim/PngFile.h"
#include "SimRun.h"
#include "TempDir.h"
#include "board/SimulatedDisplay.h"
#include "sim/InputDevices.h"
#include "sim/SimWindow.h"

namespace {

// Queues a mouse button event at a window position, as SDL would.
void pushButton(Uint32 type, Uint8 button, std::pair<int, int> at) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = at.first;
    e.button.y = at.second;
    SDL_PushEvent(&e);
}

// Queues a key event.
void pushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

class Window : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("TIRNEL_NO_XVFB") != nullptr) GTEST_SKIP() << "xvfb-run is not installed: no X server for the window";
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
        inputs = std::make_unique<InputDevices>(root.path());
        ASSERT_EQ(inputs->error(), "");
        window = std::make_unique<SimWindow>(display, *inputs, [this] { ++menuGestures; });
        ASSERT_EQ(window->error(), "");
    }

    // Every pixel of a region different, so that a shifted, turned or
    // wrongly enlarged picture cannot match.
    void paint(board::DisplayRegion region, std::uint32_t seed) {
        std::uint32_t* p = display.mapRegion(region);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) p[y * 800 + x] = (seed * 2654435761u + static_cast<std::uint32_t>(y * 800 + x) * 40503u) & 0xFFFFFFu;
    }

    void expectWindowShowsPanel(const std::vector<std::uint32_t>& shown) {
        ASSERT_EQ(shown.size(), static_cast<std::size_t>(SimWindow::kWidth) * SimWindow::kHeight);
        int wrong = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (shown[static_cast<std::size_t>(y) * SimWindow::kWidth + x] != display.panelPixel(x, y) && ++wrong < 5)
                    ADD_FAILURE() << "window differs from the panel at " << x << "," << y;
        EXPECT_EQ(wrong, 0);
    }

    TempDir root;
    board::SimulatedDisplay display;
    std::unique_ptr<InputDevices> inputs;
    std::unique_ptr<SimWindow> window;
    int menuGestures = 0;
};

TEST_F(Window, PictureEqualsThePanelPng) {
    paint(board::DisplayRegion::FrameA, 1);
    paint(board::DisplayRegion::FrameB, 2);
    struct Mode {
        board::LcdFrame frame;
        bool scaled;
        bool turned;
    };
    for (const Mode m : {Mode{board::LcdFrame::A, false, false}, Mode{board::LcdFrame::B, false, false},
                         Mode{board::LcdFrame::B, true, false}, Mode{board::LcdFrame::A, true, false},
                         Mode{board::LcdFrame::A, false, true}, Mode{board::LcdFrame::B, true, true}}) {
        display.lcdSelectFrame(m.frame);
        display.lcdSetScaling(m.scaled);
        display.setRotated(m.turned);
        const std::vector<std::uint32_t> shown = window->drawAndRead();
        expectWindowShowsPanel(shown);
        const std::string png = root.path() + "/panel.png";
        ASSERT_TRUE(display.writePng(png));
        PngFile picture;
        ASSERT_TRUE(picture.read(png));
        int wrong = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (picture.at(x, y) != shown[static_cast<std::size_t>(y) * SimWindow::kWidth + x]) ++wrong;
        EXPECT_EQ(wrong, 0) << "frame " << (m.frame == board::LcdFrame::A ? "A" : "B") << (m.scaled ? " enlarged" : "")
                            << (m.turned ? " turned" : "");
    }
}

TEST_F(Window, NeckShowsHeldButtonsAndTakesClicks) {
    auto centre = [](int string, int fret) {
        return std::pair{SimWindow::kLabelWidth + (fret - 1) * SimWindow::kFretWidth + SimWindow::kFretWidth / 2,
                         SimWindow::rowTop(string) + SimWindow::kStringHeight / 2};
    };
    auto at = [](const std::vector<std::uint32_t>& shown, std::pair<int, int> p) {
        return shown[static_cast<std::size_t>(p.second) * SimWindow::kWidth + p.first];
    };
    const std::vector<std::uint32_t> before = window->drawAndRead();
    inputs->setButton(3, 7, true);
    const std::vector<std::uint32_t> held = window->drawAndRead();
    EXPECT_NE(at(held, centre(3, 7)), at(before, centre(3, 7)));
    EXPECT_EQ(at(held, centre(3, 8)), at(before, centre(3, 8)));
    int s = 0, f = 0;
    for (auto [string, fret] : {std::pair{5, 24}, {0, 1}, {2, 13}}) {
        ASSERT_TRUE(SimWindow::neckButtonAt(centre(string, fret).first, centre(string, fret).second, s, f));
        EXPECT_EQ(s, string);
        EXPECT_EQ(f, fret);
    }
    EXPECT_FALSE(SimWindow::neckButtonAt(400, 300, s, f));

    // A left click holds a button while pressed; a right click latches one.
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, centre(1, 2));
    ASSERT_TRUE(window->frame());
    EXPECT_TRUE(inputs->isHeld(1, 2));
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, centre(1, 2));
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, centre(0, 3));
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, centre(0, 3));
    ASSERT_TRUE(window->frame());
    EXPECT_FALSE(inputs->isHeld(1, 2));
    EXPECT_TRUE(inputs->isHeld(0, 3));
}

TEST_F(Window, MouseIsAFingerAndKeysMakeGestures) {
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, {120, 200});
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, {10, 590});
    ASSERT_TRUE(window->frame());
    EXPECT_TRUE(inputs->isTouching(0));
    EXPECT_TRUE(inputs->isTouching(1));
    EXPECT_GT(inputs->pendingBytes(), 0);  // reports sent to the panel's devices
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, {120, 200});
    pushKey(SDL_KEYDOWN, SDLK_m);
    pushKey(SDL_KEYDOWN, SDLK_5);
    ASSERT_TRUE(window->frame());
    EXPECT_FALSE(inputs->isTouching(0));
    EXPECT_TRUE(inputs->isTouching(1));  // the second finger stays until clicked again
    EXPECT_EQ(menuGestures, 1);
    for (int s = 0; s < 6; ++s) EXPECT_TRUE(inputs->isHeld(s, 5)) << "barre on string " << s;
    pushKey(SDL_KEYUP, SDLK_5);
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    EXPECT_FALSE(window->frame());
    for (int s = 0; s < 6; ++s) EXPECT_FALSE(inputs->isHeld(s, 5));
}

// The whole simulator with its window on the virtual display, driven by a
// script: the window's snapshot shows the glow under the finger on its
// panel and the held fret on its neck.
TEST(WindowRun, ScriptedSnapshotOfTheWindow) {
    if (std::getenv("TIRNEL_NO_XVFB") != nullptr) GTEST_SKIP() << "xvfb-run is not installed: no X server for the window";
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display";
    TempDir dir;
    const SimRun run = SimRun::script(dir,
                                      "fret 2 5\n"
                                      "sync\n"
                                      "touch 0 300 300\n"
                                      "sync\n"
                                      "wait 400\n"
                                      "snapshot held\n"
                                      "lift 0\n",
                                      "--window");
    ASSERT_EQ(run.status, 0) << run.output;
    PngFile window, panel;
    ASSERT_TRUE(window.read(run.recordDir + "/held-window.png")) << run.output;
    ASSERT_TRUE(panel.read(run.recordDir + "/held.png"));
    ASSERT_EQ(window.width, SimWindow::kWidth);
    ASSERT_EQ(window.height, SimWindow::kHeight);
    EXPECT_GT(brightness(window.at(300, 300)), brightness(window.at(700, 500)) + 200);
    const int x = SimWindow::kLabelWidth + 4 * SimWindow::kFretWidth + SimWindow::kFretWidth / 2;
    const int y = SimWindow::rowTop(2) + SimWindow::kStringHeight / 2;
    EXPECT_GT(brightness(window.at(x, y)), brightness(window.at(x + SimWindow::kFretWidth, y)) + 200);
}

}  // namespace
