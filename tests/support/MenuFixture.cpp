/*
 * Drives the menus of a running controller from a test: touches go into the simulated panel's
 * queue, menu passes consume them, and the outcome is read back as pixels of frame A. An idle
 * hook, installed at the end of SetUp, counts the calls that find the queue empty. The helpers
 * that answer boxes put their own hook in its place for one run and then bring the plain one back.
 * A touch therefore has to be queued before the passes that handle it, or from within such a hook.
 */
#include "MenuFixture.h"

#include <sys/stat.h>

#include "board/Display.h"
#include "board/MenuIdle.h"
#include "display/LCDDriver.h"
#include "main/Globals.h"
#include "main/Tirnel.h"
#include "menu/framework/DialogBox.h"
#include "resources/MenuBitmaps.h"
#include "sound/SoundFacade.h"

// An empty needle counts as found unless the haystack is empty too, because std::search then
// returns begin(), which equals end().
bool contains(const Bytes& haystack, const Bytes& needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

void MenuFixture::SetUp() {
    ControllerFixture::SetUp();
    root.writeFile("usr/ap/presets/chorus.mz", kDefaultPreset);
    root.writeFile("usr/ap/presets/lead.mz", kDefaultPreset);
    startPublished();
    ClearModified();  // the mark is the program's global: a test starts with a fresh preset
    display = board::simulatedDisplay();
    TirnelInit();
    SetMenuRunner(TirnelMenu);  // as the start-up does
    drain();
    watchForStuckBoxes();
}

// A box that waits for an answer no test queued would hold the menu loop for
// ever: after many passes with nothing to read, the test fails and the box
// is answered with CANCEL (or OK where it is the only one).
void MenuFixture::watchForStuckBoxes() {
    idlePasses = 0;
    board::setMenuIdle([this] { stuckBoxCheck(); });
}

void MenuFixture::stuckBoxCheck() {
    if (panel->queueLength() > 0) {
        // A queued touch restarts the count, so only 2000 idle calls in a row count as stuck.
        idlePasses = 0;
    } else if (++idlePasses == 2000) {
        // ADD_FAILURE records the failure without leaving the function, so the touch below still
        // goes out and the menu loop can go on.
        ADD_FAILURE() << "the menus waited for a touch that never came (an unexpected box?)";
        press(600, 540);
        lift();
        // Counting from 0 again gives the next box its own 2000 passes, and this one another touch
        // if it stays up.
        idlePasses = 0;
    }
}

void MenuFixture::TearDown() {
    // The hook captures this fixture, so it is taken out before anything else is torn down.
    board::setMenuIdle(nullptr);
    SetMenuRunner(nullptr);
    TirnelExit();
    ControllerFixture::TearDown();
}

void MenuFixture::press(int x, int y) {
    // The turned display has its origin in the opposite corner: the kit point (200, 540) is
    // reported as (600, 60).
    panel->addToEventQueue(touchReport({{unsigned(800 - x), unsigned(600 - y)}}));
}

void MenuFixture::lift() { panel->addToEventQueue(touchReport({})); }

void MenuFixture::tap(int x, int y) {
    press(x, y);
    lift();
}

void MenuFixture::enter() {
    graphics->setPaused(true);
    graphics->setLCDUnScaled();
    TirnelMenuBegin();
}

void MenuFixture::openMainMenu() {
    enter();
    TirnelMenuPass();
    tap(523 + 100, bmQS_TAP_UN.YSize * 3 + 40);
    passes();
}

void MenuFixture::passes() {
    while (panel->queueLength() > 0) TirnelMenuPass();
    // This pass runs even if the queue was empty from the start, so a call makes at least one
    // pass.
    TirnelMenuPass();
}

std::uint32_t MenuFixture::kit(int x, int y) const { return display->pixel(board::DisplayRegion::FrameA, x, y); }

std::vector<std::uint32_t> MenuFixture::kitPixels(int x0, int y0, int x1, int y1) const {
    std::vector<std::uint32_t> p;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) p.push_back(kit(x, y));
    return p;
}

GUI_RECT MenuFixture::ink(int x0, int y0, int x1, int y1, std::uint32_t background) const {
    // The start values lie beyond the opposite edges of the 800 x 600 frame, so the first
    // differing pixel sets all four sides. With none, right and bottom stay -1.
    int left = 800, top = 600, right = -1, bottom = -1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (kit(x, y) != background) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    return GUI_RECT{static_cast<short>(left), static_cast<short>(top), static_cast<short>(right),
                    static_cast<short>(bottom)};
}

std::uint32_t MenuFixture::bitmapPixel(const GUI_BITMAP& b, int x, int y) {
    // A pixel takes two bytes, low byte first: 0x34 0x12 gives the index 0x1234. Rows are stepped
    // by BytesPerLine, which can be more than twice the width.
    const unsigned char* p = b.pData + y * b.BytesPerLine + 2 * x;
    return LCD_IndexToPixel(p[0] | (p[1] << 8));
}

void MenuFixture::picture(const std::string& name) {
    // The rotation is remembered and put back after the picture, so that a test can go on with the
    // display as it was.
    const bool turned = display->rotated();
    display->setRotated(false);
    ::mkdir((std::string(TIRNEL_BINARY_DIR) + "/pictures").c_str(), 0755);
    EXPECT_TRUE(display->writePng(std::string(TIRNEL_BINARY_DIR) + "/pictures/" + name + ".png"));
    display->setRotated(turned);
}

bool MenuFixture::shows(int x, int y, const GUI_BITMAP& b) const {
    for (int j = 0; j < b.YSize; ++j)
        for (int i = 0; i < b.XSize; ++i)
            if (kit(x + i, y + j) != bitmapPixel(b, i, j)) return false;
    return true;
}

void MenuFixture::answer(bool ok) { tap(ok ? 200 : 600, 540); }

void MenuFixture::passesWatching(const std::function<void()>& onIdle) {
    idlePasses = 0;
    // The lambda refers to this call's onIdle, so watchForStuckBoxes() must replace it before the
    // function returns. onIdle runs first: when it queues a tap, the check after it sees a filled
    // queue and resets the count.
    board::setMenuIdle([&] {
        onIdle();
        stuckBoxCheck();
    });
    passes();
    watchForStuckBoxes();
}

// The confirmation box lies at (0, 420): OK at (2, 81), CANCEL at (402, 80)
// in it. The warning box lies at (200, 150): OK at (1, 201) in its client
// area, inside a border of one pixel.
bool MenuFixture::asked(bool ok) {
    bool shown = false;
    passesWatching([&] {
        // Each bitmap corner is the box's origin plus the key's offset: 420 + 81 = 501 and 420 +
        // 80 = 500. Both keys must show, and earlier touches must be used up, before the single
        // answer is queued.
        if (shown || panel->queueLength() > 0 || !shows(2, 501, bmMC_OK_UN) || !shows(402, 500, bmCM_CANCEL_UN))
            return;
        shown = true;
        answer(ok);
    });
    return shown;
}

void MenuFixture::warnedWith(const std::string& line1, const std::string& line2) {
    // The box's lines, above its OK key.
    const auto band = [&] { return kitPixels(200, 150, 599, 350); };
    std::vector<std::uint32_t> shown;
    passesWatching([&] {
        // The corner adds origin, border and offset: 200 + 1 + 1 = 202 and 150 + 1 + 201 = 352.
        if (!shown.empty() || panel->queueLength() > 0 || !shows(202, 352, bmMC_OK_UN)) return;
        // The pixels are copied before the tap, while the box is still up.
        shown = band();
        tap(399, 400);  // the box's OK
    });
    ASSERT_FALSE(shown.empty()) << "no warning box: " << line1;
    // A second box is made from the expected lines and drawn in the same place, so the texts are
    // compared as pixels and need not be read from the screen.
    const long box = WarningBox_Create(line1.c_str(), line2.c_str(), 2);
    GUI_Exec();
    // EXPECT rather than ASSERT lets a mismatch go on to the lines that close the second box.
    EXPECT_TRUE(band() == shown) << "the box did not say \"" << line1 << "\" / \"" << line2 << "\"";
    GUI_EndDialog(static_cast<WM_HWIN>(box), 2);
    GUI_Exec();
}

void MenuFixture::warned(const std::string& what) {
    bool shown = false;
    passesWatching([&] {
        if (shown || panel->queueLength() > 0 || !shows(202, 352, bmMC_OK_UN)) return;
        shown = true;
        tap(399, 400);  // the box's OK
    });
    EXPECT_TRUE(shown) << "no warning box: " << what;
    EXPECT_FALSE(shows(202, 352, bmMC_OK_UN)) << "the box is still up: " << what;
}
