// The simulator's window under a virtual X server: its picture is the
// panel's, pixel for pixel, enlarged glow, full frames and turned alike, seen
// as the player holds the instrument (turned for a right-handed player); the
// neck below shows the held buttons; the mouse acts as a finger where it
// points and on the neck; the menus read upright in either hand.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <thread>

#include "JackServer.h"
#include "sim/PngFile.h"
#include "SimRun.h"
#include "SmfReader.h"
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
        window = std::make_unique<SimWindow>(display, *inputs, [this] { ++menuGestures; }, [this] { return turned; });
        ASSERT_EQ(window->error(), "");
        // The X server's own events for the new window (the pointer it
        // finds there, wherever the virtual screen has it) are handled
        // before a test queues its own.
        for (int i = 0; i < 3; ++i) window->frame();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // Every pixel of a region different, so that a shifted, turned or
    // wrongly enlarged picture cannot match.
    void paint(board::DisplayRegion region, std::uint32_t seed) {
        std::uint32_t* p = display.mapRegion(region);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) p[y * 800 + x] = (seed * 2654435761u + static_cast<std::uint32_t>(y * 800 + x) * 40503u) & 0xFFFFFFu;
    }

    // The window's panel area is the panel seen in the current view.
    void expectWindowShowsPanel(const std::vector<std::uint32_t>& shown) {
        ASSERT_EQ(shown.size(), static_cast<std::size_t>(SimWindow::kWidth) * SimWindow::kHeight);
        int wrong = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                const auto [px, py] = turned ? std::pair{799 - x, 599 - y} : std::pair{x, y};
                if (shown[static_cast<std::size_t>(y) * SimWindow::kWidth + x] != display.panelPixel(px, py) &&
                    ++wrong < 5)
                    ADD_FAILURE() << "window differs from the panel at " << x << "," << y;
            }
        EXPECT_EQ(wrong, 0);
    }

    TempDir root;
    board::SimulatedDisplay display;
    std::unique_ptr<InputDevices> inputs;
    std::unique_ptr<SimWindow> window;
    int menuGestures = 0;
    bool turned = true;  // the right-handed player's view
};

TEST_F(Window, PictureIsThePanelPngAsThePlayerSeesIt) {
    paint(board::DisplayRegion::FrameA, 1);
    paint(board::DisplayRegion::FrameB, 2);
    struct Mode {
        board::LcdFrame frame;
        bool scaled;
        bool displayTurned;
        bool viewTurned;
    };
    for (const Mode m : {Mode{board::LcdFrame::A, false, false, true}, Mode{board::LcdFrame::B, false, false, false},
                         Mode{board::LcdFrame::B, true, false, true}, Mode{board::LcdFrame::A, true, false, false},
                         Mode{board::LcdFrame::A, false, true, true}, Mode{board::LcdFrame::B, true, true, false}}) {
        SCOPED_TRACE(::testing::Message() << "frame " << (m.frame == board::LcdFrame::A ? "A" : "B")
                                          << (m.scaled ? " enlarged" : "") << (m.displayTurned ? " display turned" : "")
                                          << (m.viewTurned ? " right-handed view" : " left-handed view"));
        display.lcdSelectFrame(m.frame);
        display.lcdSetScaling(m.scaled);
        display.setRotated(m.displayTurned);
        turned = m.viewTurned;
        const std::vector<std::uint32_t> shown = window->drawAndRead();
        expectWindowShowsPanel(shown);
        // The panel's PNG stays the panel as it is.
        const std::string png = root.path() + "/panel.png";
        ASSERT_TRUE(display.writePng(png));
        PngFile picture;
        ASSERT_TRUE(picture.read(png));
        int wrong = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                const auto [px, py] = SimWindow::panelAt(x, y, turned);
                if (picture.at(px, py) != shown[static_cast<std::size_t>(y) * SimWindow::kWidth + x]) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
}

// Untouched, the window takes no picture and uploads nothing; a frame shown
// again with the same picture is not uploaded either; a new picture is, once,
// and the window then shows it.
TEST_F(Window, UploadsOnlyWhenThePanelChanged) {
    paint(board::DisplayRegion::FrameA, 3);
    display.lcdSelectFrame(board::LcdFrame::A);
    auto frameUntilUploaded = [&](unsigned long long count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (window->uploads() < count && std::chrono::steady_clock::now() < deadline) ASSERT_TRUE(window->frame());
    };
    frameUntilUploaded(window->uploads() + 1);
    const unsigned long long settled = window->uploads();
    expectWindowShowsPanel(window->shown());

    const unsigned long long taken = window->taken();
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(window->frame());
    EXPECT_EQ(window->taken(), taken) << "took a picture while nothing changed";
    EXPECT_EQ(window->uploads(), settled) << "uploaded while nothing changed";

    // The renderer shows the same picture again.
    display.lcdSelectFrame(board::LcdFrame::A);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(window->frame());
    EXPECT_EQ(window->uploads(), settled) << "uploaded an equal picture";

    // A new picture: uploaded once and shown.
    paint(board::DisplayRegion::FrameB, 4);
    display.lcdSelectFrame(board::LcdFrame::B);
    frameUntilUploaded(settled + 1);
    EXPECT_EQ(window->uploads(), settled + 1);
    expectWindowShowsPanel(window->shown());
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(window->frame());
    EXPECT_EQ(window->uploads(), settled + 1);

    // A neck button drawn anew needs no new picture of the panel.
    inputs->setButton(2, 5, true);
    ASSERT_TRUE(window->frame());
    EXPECT_EQ(window->uploads(), settled + 1);
    const std::vector<std::uint32_t> shown = window->shown();
    const int x = SimWindow::fretLeft(5, turned) + SimWindow::kFretWidth / 2;
    const int y = SimWindow::rowTop(2, turned) + SimWindow::kStringHeight / 2;
    EXPECT_EQ(shown[static_cast<std::size_t>(y) * SimWindow::kWidth + x], 0xFFBE28u) << "the held button is not lit";
}

// The window system lost what the window showed (uncovered, restored):
// drawn again from what the window has, without a new picture of the panel
// and without an upload.
TEST_F(Window, AnExposedWindowIsDrawnAgainWithoutANewPicture) {
    paint(board::DisplayRegion::FrameA, 5);
    display.lcdSelectFrame(board::LcdFrame::A);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (window->uploads() == 0 && std::chrono::steady_clock::now() < deadline) ASSERT_TRUE(window->frame());
    ASSERT_EQ(window->uploads(), 1u);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(window->frame());
    const unsigned long long taken = window->taken(), uploads = window->uploads(), draws = window->draws();

    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    ASSERT_EQ(SDL_PushEvent(&exposed), 1) << SDL_GetError();
    const auto drawn = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (window->draws() == draws && std::chrono::steady_clock::now() < drawn) ASSERT_TRUE(window->frame());
    EXPECT_EQ(window->draws(), draws + 1) << "not drawn again when exposed";
    EXPECT_EQ(window->taken(), taken) << "took a new picture for an exposure";
    EXPECT_EQ(window->uploads(), uploads) << "uploaded again for an exposure";
    expectWindowShowsPanel(window->shown());
    // Once: the next frames draw nothing more.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(window->frame());
    EXPECT_EQ(window->draws(), draws + 1);
}

TEST_F(Window, NeckShowsHeldButtonsAndTakesClicksInEitherView) {
    auto at = [](const std::vector<std::uint32_t>& shown, std::pair<int, int> p) {
        return shown[static_cast<std::size_t>(p.second) * SimWindow::kWidth + p.first];
    };
    for (const bool view : {true, false}) {
        SCOPED_TRACE(view ? "right-handed view" : "left-handed view");
        turned = view;
        auto centre = [view](int row, int fret) {
            return std::pair{SimWindow::fretLeft(fret, view) + SimWindow::kFretWidth / 2,
                             SimWindow::rowTop(row, view) + SimWindow::kStringHeight / 2};
        };
        // Row 0 at the top and fret 1 on the left for a right-handed player;
        // both the other way for a left-handed one.
        const std::pair<int, int> topLeft{view ? SimWindow::kLabelWidth + 5 : 5, SimWindow::kNeckTop + 5};
        int s = -1, f = -1;
        ASSERT_TRUE(SimWindow::neckButtonAt(topLeft.first, topLeft.second, view, s, f));
        EXPECT_EQ(s, view ? 0 : 5);
        EXPECT_EQ(f, view ? 1 : 24);

        const std::vector<std::uint32_t> before = window->drawAndRead();
        inputs->setButton(3, 7, true);
        const std::vector<std::uint32_t> held = window->drawAndRead();
        EXPECT_NE(at(held, centre(3, 7)), at(before, centre(3, 7)));
        EXPECT_EQ(at(held, centre(3, 8)), at(before, centre(3, 8)));
        inputs->setButton(3, 7, false);
        for (auto [row, fret] : {std::pair{5, 24}, {0, 1}, {2, 13}}) {
            ASSERT_TRUE(SimWindow::neckButtonAt(centre(row, fret).first, centre(row, fret).second, view, s, f));
            EXPECT_EQ(s, row);
            EXPECT_EQ(f, fret);
        }
        EXPECT_FALSE(SimWindow::neckButtonAt(400, 300, view, s, f));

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
        pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, centre(0, 3));  // unlatched again
        ASSERT_TRUE(window->frame());
        EXPECT_FALSE(inputs->isHeld(0, 3));
    }
}

TEST_F(Window, MouseIsAFingerWhereItPointsAndKeysMakeGestures) {
    // In the right-handed view the panel is seen turned: a click at the
    // window's (120, 200) touches the panel at (679, 399).
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, {120, 200});
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, {10, 590});
    ASSERT_TRUE(window->frame());
    EXPECT_EQ(inputs->touchOf(0), (std::pair{679, 399}));
    EXPECT_EQ(inputs->touchOf(1), (std::pair{789, 9}));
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
    // In the left-handed view the panel is seen as it is.
    turned = false;
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, {120, 200});
    ASSERT_TRUE(window->frame());
    EXPECT_EQ(inputs->touchOf(0), (std::pair{120, 200}));
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    EXPECT_FALSE(window->frame());
    for (int s = 0; s < 6; ++s) EXPECT_FALSE(inputs->isHeld(s, 5));
}

bool noWindow() { return std::getenv("TIRNEL_NO_XVFB") != nullptr || std::getenv("DISPLAY") == nullptr; }

// The whole simulator with its window on the virtual display, driven by a
// script: the window's snapshot shows the glow under the finger on its
// panel and the held fret on its neck, both where the right-handed player
// sees them.
TEST(WindowRun, ScriptedSnapshotOfTheWindow) {
    if (noWindow()) GTEST_SKIP() << "no X server for the window (xvfb-run is not installed)";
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
    // The panel's (300, 300), seen turned.
    EXPECT_GT(brightness(window.at(499, 299)), brightness(window.at(100, 100)) + 200);
    EXPECT_GT(brightness(panel.at(300, 300)), brightness(panel.at(700, 500)) + 200);
    const int x = SimWindow::fretLeft(5, true) + SimWindow::kFretWidth / 2;
    const int y = SimWindow::rowTop(2, true) + SimWindow::kStringHeight / 2;
    EXPECT_GT(brightness(window.at(x, y)), brightness(window.at(x + SimWindow::kFretWidth, y)) + 200);
    // The guide's line under the neck, whole, as drawn: ink inside the
    // window, the body's colour at both ends.
    const std::vector<std::uint32_t> guide = SimWindow::guidePicture();
    int inked = 0, first = SimWindow::kWidth, last = -1;
    for (int j = 0; j < SimWindow::kGuideHeight; ++j)
        for (int i = 0; i < SimWindow::kWidth; ++i) {
            const std::uint32_t p = guide[static_cast<std::size_t>(j) * SimWindow::kWidth + i];
            EXPECT_EQ(window.at(i, SimWindow::kGuideTop + j), p) << i << ", " << j;
            if (brightness(p) > 300) {
                ++inked;
                first = std::min(first, i);
                last = std::max(last, i);
            }
            if (::testing::Test::HasFailure()) return;
        }
    EXPECT_GT(inked, 1000) << "no text";
    EXPECT_GT(first, 4) << "the guide runs off the left edge";
    EXPECT_LT(last, SimWindow::kWidth - 5) << "the guide runs off the right edge";
}

// The quick-set screen in the window, for a right-handed and a left-handed
// player: the same upright picture, the one the kit draws (which the panel
// shows unturned for a left-handed player); the right-handed player's panel
// itself shows it turned.
TEST(WindowRun, MenusReadUprightInEitherHand) {
    if (noWindow()) GTEST_SKIP() << "no X server for the window (xvfb-run is not installed)";
    const char* script = "menu\nwait 600\nsync\nsnapshot menu\n";
    TempDir right, left;
    const SimRun rightRun = SimRun::script(right, script, "--window");
    ASSERT_EQ(rightRun.status, 0) << rightRun.output;
    const std::string work = left.path() + "/work";
    std::filesystem::copy(std::string(TIRNEL_SOURCE_DIR) + "/sample", work, std::filesystem::copy_options::recursive);
    left.writeFile("work/config.xml", "<?xml version=\"1.0\"?>\n<config>\n<left_handed on=\"1\"/>\n</config>\n");
    const SimRun leftRun = SimRun::script(left, script, "--window --workdir " + work);
    ASSERT_EQ(leftRun.status, 0) << leftRun.output;

    PngFile upright, rightWindow, rightPanel, leftWindow;
    ASSERT_TRUE(upright.read(leftRun.recordDir + "/menu.png"));
    ASSERT_TRUE(leftWindow.read(leftRun.recordDir + "/menu-window.png"));
    ASSERT_TRUE(rightWindow.read(rightRun.recordDir + "/menu-window.png"));
    ASSERT_TRUE(rightPanel.read(rightRun.recordDir + "/menu.png"));
    int differ[3] = {};
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            differ[0] += leftWindow.at(x, y) != upright.at(x, y);
            differ[1] += rightWindow.at(x, y) != upright.at(x, y);
            differ[2] += rightPanel.at(799 - x, 599 - y) != upright.at(x, y);
        }
    EXPECT_EQ(differ[0], 0) << "left-handed window";
    EXPECT_EQ(differ[1], 0) << "right-handed window";
    EXPECT_EQ(differ[2], 0) << "right-handed panel, turned back";
    // Not a blank picture that would match anything.
    std::set<std::uint32_t> colours(upright.pixels.begin(), upright.pixels.end());
    EXPECT_GT(colours.size(), 20u);
}

}  // namespace

namespace {

// Played by hand: the console's first lines are the window's guide, a
// missing sound device is one line (none of ALSA's own), and a stop says
// how the run ended on standard error.
// With the menus open and nobody touching them nothing on the panel
// changes: the window uploads the few pictures of the menus' opening, not
// one a frame.
TEST(WindowRun, AnUntouchedMenuCostsNoPictures) {
    if (noWindow()) GTEST_SKIP() << "no X server for the window (xvfb-run is not installed)";
    TempDir dir;
    const SimRun run = SimRun::script(dir, "menu\nwait 300\nsync\nwait 2500\n", "--window");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::regex line(
        "sim: window: ([0-9]+) pictures taken, ([0-9]+) uploaded in ([0-9]+) ms; the renderer showed ([0-9]+) frames");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.output, m, line)) << run.output;
    const long taken = std::stol(m[1]), uploads = std::stol(m[2]), ms = std::stol(m[3]), frames = std::stol(m[4]);
    EXPECT_GE(ms, 2500);
    // Play mode before the gesture: at most a picture a frame the renderer
    // showed; the menus: a handful.
    EXPECT_LE(taken, frames + 10) << run.output;
    EXPECT_LE(uploads, taken) << run.output;
}

TEST(WindowRun, TheFirstStartGuidesAndAStopSaysSo) {
    if (noWindow()) GTEST_SKIP() << "no X server for the window (xvfb-run is not installed)";
    TempDir dir;
    SimProcess::Options options;
    options.withoutScript = true;
    options.arguments = {"--window"};
    options.setEnvironment = {{"XDG_DATA_HOME", dir.path() + "/data"}};
    SimProcess run(dir, "", options);
    ASSERT_TRUE(run.waitFor([&] { return run.out().find("sim: window open") != std::string::npos; },
                            std::chrono::seconds(60)))
        << run.out() << run.err();
    run.signal(SIGTERM);
    EXPECT_EQ(run.wait(std::chrono::seconds(60)), 143) << run.err();
    const std::string out = run.out(), err = run.err();
    EXPECT_EQ(out.rfind(std::string("sim: how to play: ") + SimWindow::guide() + "\n", 0), 0u) << out;
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
    EXPECT_EQ(out.find("ALSA lib"), std::string::npos) << out;
    std::size_t silent = 0;
    for (std::size_t at = out.find("this run is silent"); at != std::string::npos; at = out.find("this run is silent", at + 1))
        ++silent;
    EXPECT_LE(silent, 1u) << out;
    EXPECT_NE(err.find("tirnel-sim: stopped by SIGTERM"), std::string::npos) << err;
}

}  // namespace

namespace {

// Live MIDI with the window: played by hand (muted), the ports carry the
// start-up while the window is open; with a script in the window, they carry
// what the run recorded.
TEST(WindowRun, LiveMidiPlaysWhileTheWindowIsOpen) {
    if (noWindow()) GTEST_SKIP() << "no X server for the window (xvfb-run is not installed)";
    ASSERT_TRUE(jackdInstalled()) << "jackd is not installed: .ci/deps.sh installs jackd2";
    TempDir dir;
    JackServer server(dir.path() + "/jackd.log");
    ASSERT_TRUE(server.error().empty()) << server.error();
    JackReader reader(server.name(), "reader", {"midi-out", "link-1", "link-2"});
    ASSERT_TRUE(reader.error().empty()) << reader.error();
    const std::vector<std::string> jack = {"--jack", server.name(), "--jack-connect", "link-1=reader:link-1",
                                           "--jack-connect", "link-2=reader:link-2", "--jack-connect", "reader:midi-out"};
    {
        SimProcess::Options options;
        options.withoutScript = true;
        options.arguments = {"--window", "--mute"};
        options.arguments.insert(options.arguments.end(), jack.begin(), jack.end());
        options.setEnvironment = {{"XDG_DATA_HOME", dir.path() + "/data"}};
        SimProcess run(dir, "", options);
        // The start-up's note-off for every note of every channel: 2048 on
        // each half of the link.
        ASSERT_TRUE(run.waitFor([&] { return reader.count(1) >= 2048 && reader.count(2) >= 2048; },
                                std::chrono::seconds(60)))
            << run.out() << run.err();
        EXPECT_NE(run.out().find("sim: JACK: client tirnel"), std::string::npos) << run.out();
        run.signal(SIGTERM);
        EXPECT_EQ(run.wait(std::chrono::seconds(60)), 143) << run.err();
    }
    std::vector<std::size_t> before = {reader.count(0), reader.count(1), reader.count(2)};
    const SimRun run = SimRun::script(dir, "touch 0 300 300\nwait 200\nlift 0\nsync\n",
                                      "--window --mute --jack " + server.name() +
                                          " --jack-connect link-1=reader:link-1 --jack-connect link-2=reader:link-2");
    ASSERT_EQ(run.status, 0) << run.output;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto halves = portMessages(fileBytes(run.recordDir + "/link.bin"));
    for (std::size_t p = 1; p < 3; ++p) {
        const auto events = reader.events(p);
        ASSERT_EQ(events.size() - before[p], halves[p - 1].size()) << "link-" << p;
        for (std::size_t i = 0; i < halves[p - 1].size(); ++i)
            ASSERT_EQ(events[before[p] + i].bytes, halves[p - 1][i]) << "link-" << p << ", message " << i + 1;
    }
}

}  // namespace
