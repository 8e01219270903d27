#pragma once
// The display hardware as the play-surface renderer sees it: the LCD
// controller (which frame is shown, enlarged or not), the 2-D engine (fills
// and copies between surfaces named by physical address) and the three
// regions of display memory. On the instrument these are registers and memory
// reached through "/dev/mem"; elsewhere a simulated display stands in.

#include <cstddef>
#include <cstdint>

namespace board {

// Physical layout of the display memory. The three regions lie back to back:
// the off-screen surface ends where frame B begins, and frame A begins 1024
// bytes after frame B ends.
inline constexpr std::uint32_t kDraw2dRegisters = 0x08003000u;
inline constexpr std::uint32_t kLcdRegisters = 0x08004000u;
inline constexpr std::size_t kRegisterPageLength = 4096;

inline constexpr std::uint32_t kFrameA = 0x53e2b000u;
inline constexpr std::uint32_t kFrameB = 0x53c56000u;
inline constexpr std::uint32_t kOffScreen = 0x532f6000u;
inline constexpr std::size_t kFrameLength = 1920000;        // 800 x 600 words
inline constexpr std::size_t kOffScreenLength = 0x960000;   // 1280 x 1920 words

inline constexpr int kFrameWidth = 800;
inline constexpr int kFrameHeight = 600;
inline constexpr std::uint32_t kFrameStride = 3200;         // bytes per frame line
inline constexpr int kOffScreenWidth = 1280;
inline constexpr int kOffScreenHeight = 1920;
inline constexpr std::uint32_t kOffScreenStride = 5120;     // bytes per surface line

enum class DisplayRegion { FrameA, FrameB, OffScreen };
enum class LcdFrame { A, B };

std::uint32_t physicalAddress(DisplayRegion region);
std::size_t regionLength(DisplayRegion region);

class DisplayHardware {
public:
    virtual ~DisplayHardware() = default;

    // Bringing the display up, in the order the renderer does it. Each step
    // reports its own failure on the error stream; after a failure the
    // renderer touches nothing further.
    // Reaches the 2-D engine's registers and resets the engine's state.
    virtual bool open2dEngine() = 0;
    // The process address of a region (pixel words 0x00RRGGBB), or nullptr.
    virtual std::uint32_t* mapRegion(DisplayRegion region) = 0;
    // Reaches the LCD controller's registers.
    virtual bool openLcd() = 0;

    // Waits until the 2-D engine has no operation in progress.
    virtual void draw2dWaitIdle() = 0;
    // Fills the inclusive rectangle (x0, y0)-(x1, y1) of the surface at
    // physical address `dest`, whose lines are `stride` bytes apart; returns
    // when the fill is done.
    virtual void draw2dFill(std::uint32_t colour, std::uint32_t x0, std::uint32_t y0, std::uint32_t x1,
                            std::uint32_t y1, std::uint32_t dest, std::uint32_t stride) = 0;
    // Copies `width` x `height` pixels from `src` (a pixel of the off-screen
    // surface) to `dest` (a pixel of a frame); returns when the copy is done.
    virtual void draw2dBlit(std::uint32_t src, std::uint32_t width, std::uint32_t height,
                            std::uint32_t dest) = 0;
    virtual void lcdSelectFrame(LcdFrame frame) = 0;
    // On: the top-left 100 x 75 pixels of the shown frame fill the panel,
    // enlarged eight times. Off: the frame is shown pixel for pixel.
    virtual void lcdSetScaling(bool on) = 0;
};

}  // namespace board
