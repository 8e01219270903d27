#pragma once
// A display that lives in process memory: frame A, frame B and the off-screen
// surface sit in one block laid out as their physical addresses are, so that
// fills and copies addressed physically land where they would on the board.
// It remembers which frame is shown and whether it is enlarged, and can show
// what the panel would show, pixel by pixel or as a PNG file.
//
// The renderer thread draws into the frames and calls the hardware operations;
// other threads may look at the panel once they have synchronised with it, for
// example through waitForFrameSelections().

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "board/DisplayHardware.h"

namespace board {

class SimulatedDisplay : public DisplayHardware {
public:
    SimulatedDisplay();

    bool open2dEngine() override { return true; }
    std::uint32_t* mapRegion(DisplayRegion region) override;
    bool openLcd() override { return true; }

    void draw2dWaitIdle() override {}
    void draw2dFill(std::uint32_t colour, std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1,
                    std::uint32_t dest, std::uint32_t stride) override;
    void draw2dBlit(std::uint32_t src, std::uint32_t width, std::uint32_t height, std::uint32_t dest) override;
    void lcdSelectFrame(LcdFrame frame) override;
    void lcdSetScaling(bool on) override;

    // The frame-buffer device's rotate field: while set, the panel shows the
    // picture turned by 180 degrees.
    void setRotated(bool rotated);
    bool rotated() const;

    LcdFrame shownFrame() const;
    bool scaled() const;
    // How many times a frame has been selected for showing since creation.
    std::uint64_t frameSelections() const;
    // Waits until at least `count` frame selections have happened; false on
    // timeout.
    bool waitForFrameSelections(std::uint64_t count, std::chrono::milliseconds timeout) const;
    // How many times what the panel shows may have changed: a frame
    // selected, the enlargement or the turn set.
    std::uint64_t changes() const;
    // Called after each such change, on the thread that made it and with
    // this object's lock held (so it must not call back into it); empty: no
    // one is told. A window uses it to wake up for a new picture instead of
    // looking at a clock.
    void setChangeListener(std::function<void()> listener);

    // While held, a frame selection waits inside lcdSelectFrame until the hold
    // is released: the renderer stops in the middle of its flip, which lets a
    // test queue work while the renderer is known to be busy.
    void holdFrameSelection(bool hold);
    // Waits until a frame selection is held up; false on timeout.
    bool waitUntilSelectionHeld(std::chrono::milliseconds timeout) const;

    // A pixel word of a region; (x, y) in that region's pixels.
    std::uint32_t pixel(DisplayRegion region, int x, int y) const;
    // What the panel shows at (x, y), 0 <= x < 800, 0 <= y < 600 (enlarged
    // and turned as the panel shows it).
    std::uint32_t panelPixel(int x, int y) const;
    // The whole panel, 800 x 600 words row by row, as panelPixel shows it.
    // It is read while no frame selection can happen, so the renderer never
    // draws into the frame being read (it only draws into the frame that is
    // not shown).
    void panelPicture(std::vector<std::uint32_t>& out) const;
    // The same, but only while the picture is enlarged (play mode): false,
    // with `out` untouched, while it is not. Unenlarged, the menus show,
    // and the window kit writes frame A from the program's own thread
    // without this object's lock, so only that thread may read it then.
    bool panelPictureIfEnlarged(std::vector<std::uint32_t>& out) const;
    // Writes the panel's picture as an 800 x 600 RGB PNG file. On failure
    // reports on the error stream and returns false. Defined apart
    // (SimulatedDisplayPng.cpp), in the library only the simulator and the
    // tests link.
    bool writePng(const std::string& path) const;

private:
    // panelPicture's work, with mutex_ held.
    void picture(std::vector<std::uint32_t>& out) const;
    // Process address for `length` bytes at physical address `physical`, or
    // nullptr when any of them lies outside the simulated memory.
    std::uint32_t* at(std::uint32_t physical, std::uint64_t length);

    std::vector<std::uint32_t> memory_;  // kOffScreen up to the end of frame A

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    LcdFrame shown_ = LcdFrame::A;
    bool scaled_ = false;
    bool rotated_ = false;
    std::uint64_t selections_ = 0;
    std::uint64_t changes_ = 0;
    std::function<void()> listener_;
    // One more change, told to the listener; with mutex_ held.
    void changed();
    bool hold_ = false;
    bool held_ = false;
};

}  // namespace board
