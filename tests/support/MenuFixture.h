#pragma once
// The menus built on a running controller (readers without devices fed
// through their queues, ports on pseudo-terminals, the simulated panel), as
// the start-up builds them; helpers to touch the kit's points as a
// right-handed player's panel reports them and to run menu passes.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ControllerFixture.h"
#include "board/SimulatedDisplay.h"
#include "gui/GUI.h"

bool contains(const Bytes& haystack, const Bytes& needle);

class MenuFixture : public ControllerFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // A touch report for the kit point (x, y) as the panel sees it while the
    // display is turned for a right-handed player.
    void press(int x, int y);
    void lift();
    void tap(int x, int y);
    // Enters menu mode as the corner gesture does: the renderer paused and
    // the LCD showing frame A pixel for pixel.
    void enter();
    // enter(), then ADVANCED on the quick-set screen: the main menu shows.
    void openMainMenu();
    // Runs menu passes until the touch queue is empty (and one more).
    void passes();
    // The kit's pixel at (x, y) of frame A.
    std::uint32_t kit(int x, int y) const;
    // Frame A's pixels in the kit rectangle (x0, y0)-(x1, y1), row by row.
    std::vector<std::uint32_t> kitPixels(int x0, int y0, int x1, int y1) const;
    // The smallest rectangle within (x0, y0)-(x1, y1) that holds every pixel
    // differing from `background`; x1 is -1 when there is none.
    GUI_RECT ink(int x0, int y0, int x1, int y1, std::uint32_t background) const;
    static std::uint32_t bitmapPixel(const GUI_BITMAP& b, int x, int y);
    // Frame A shows the whole bitmap `b` with its top left corner at (x, y).
    bool shows(int x, int y, const GUI_BITMAP& b) const;
    // A confirmation box's answers: OK (left) and CANCEL (right), queued
    // for a box that will be asked.
    void answer(bool ok);
    // Runs the menus until the touches queued are handled; a confirmation
    // box that shows meanwhile is answered with OK or CANCEL. Returns
    // whether one showed.
    bool asked(bool ok);
    // Runs the menus as asked() does; a warning box must show meanwhile (the
    // test fails with `what` otherwise), and its OK closes it.
    void warned(const std::string& what);
    // As warned(), and the box's two lines are `line1` and `line2`: the box
    // as it showed is compared with one made with those lines.
    void warnedWith(const std::string& line1, const std::string& line2);
    // The panel upright (as a left-handed player sees it) in
    // <build>/pictures/NAME.png.
    void picture(const std::string& name);
    std::shared_ptr<board::SimulatedDisplay> display;
    int idlePasses = 0;

private:
    // Runs the menus until the queued touches are handled, calling
    // `onIdle` in each pass that leaves the kit idle.
    void passesWatching(const std::function<void()>& onIdle);
    void watchForStuckBoxes();
    void stuckBoxCheck();
};
