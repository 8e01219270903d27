#pragma once
// The board's own display hardware: register pages of the 2-D engine and the
// LCD controller and the three display-memory regions, all mapped from
// "/dev/mem" (through the board seam).

#include <array>
#include <cstddef>
#include <cstdint>

#include "board/DisplayHardware.h"

namespace board {

class BoardDisplay : public DisplayHardware {
public:
    BoardDisplay() = default;
    ~BoardDisplay() override;
    BoardDisplay(const BoardDisplay&) = delete;
    BoardDisplay& operator=(const BoardDisplay&) = delete;

    bool open2dEngine() override;
    std::uint32_t* mapRegion(DisplayRegion region) override;
    bool openLcd() override;

    void draw2dWaitIdle() override;
    void draw2dFill(std::uint32_t colour, std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1,
                    std::uint32_t dest, std::uint32_t stride) override;
    void draw2dBlit(std::uint32_t src, std::uint32_t width, std::uint32_t height, std::uint32_t dest) override;
    void lcdSelectFrame(LcdFrame frame) override;
    void lcdSetScaling(bool on) override;

    // Opens "/dev/mem" read-write with synchronous writes and maps `length`
    // bytes at `physical`, shared. On failure reports why and returns nullptr.
    void* getMmapAddr(std::uint64_t physical, std::size_t length, int& descriptor);
    // Unmaps a region mapped by getMmapAddr and closes its descriptor.
    void unMmapAddr(void* pointer, std::size_t length, int& descriptor);

private:
    struct Mapping {
        void* pointer = nullptr;
        int descriptor = -1;
    };

    volatile std::uint32_t* draw2dRegs_ = nullptr;
    volatile std::uint32_t* lcdRegs_ = nullptr;
    std::array<Mapping, 3> regions_{};
};

}  // namespace board
