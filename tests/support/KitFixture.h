#pragma once
// A window kit running on a fresh simulated panel: the frame buffer is frame
// A of a simulated display, the kit's short pauses are recorded instead of
// slept, and a recording window can stand as the parent of widgets under
// test.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DeathTests.h"
#include "board/SimulatedDisplay.h"
#include "gui/GUI.h"
#include "gui/WM.h"

// One message a recording window received.
struct Received {
    WM_HWIN window;
    int msgId;
    WM_HWIN source;  // WM_NOTIFY_PARENT: the child
    int code;        // WM_NOTIFY_PARENT: the notification code
    bool hasTouch;   // WM_TOUCH: whether a state came with it
    GUI_PID_STATE touch;
};

class KitFixture : public ::testing::Test {
protected:
    KitFixture();
    ~KitFixture() override;

    // What the panel shows at (x, y), as a pixel word 0x00RRGGBB.
    std::uint32_t panel(int x, int y) const { return display->panelPixel(x, y); }
    // The pixel word the kit stores for a kit colour 0x00BBGGRR.
    static std::uint32_t word(GUI_COLOR colour);
    // Touch state {x, y, pressed} for the kit, then one run of the kit.
    void touch(int x, int y, bool pressed);
    // Writes the panel to <build>/pictures/NAME.png; returns the path.
    std::string savePicture(const std::string& name) const;

    // A window that records every message it gets (and paints nothing).
    WM_HWIN recorder(int x0, int y0, int xSize, int ySize, WM_HWIN parent = 0);
    std::vector<Received> notifications(WM_HWIN parent) const;  // WM_NOTIFY_PARENT received by parent

    std::shared_ptr<board::SimulatedDisplay> display;
    std::vector<unsigned> pauses;  // microseconds of each kit pause, in order

public:
    static std::vector<Received> received;  // by every recording window, in order
};

// A plain 16-bit bitmap of one colour with a frame of another, for tests.
struct TestBitmap {
    TestBitmap(int w, int h, GUI_COLOR fill, GUI_COLOR frame);
    std::vector<unsigned char> data;
    GUI_BITMAP bitmap{};
};
