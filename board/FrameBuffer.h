#pragma once
// The frame-buffer device under the window kit's display driver: on the
// instrument "/dev/fb0" with its screen-information ioctls and mmap; on a PC
// frame A of the simulated display, which is what the LCD shows while the
// menus are open. The choice follows board/Display.h: when a simulated
// display has been chosen, the frame buffer is its frame A.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace board {

// The part of the variable screen information the driver uses.
struct FrameBufferGeometry {
    int xres = 0;
    int yres = 0;
    int bitsPerPixel = 0;
    std::uint32_t rotate = 0;  // 2 = turned by 180 degrees
};

class FrameBufferDevice {
public:
    virtual ~FrameBufferDevice() = default;
    // Each step returns false when the device refuses it.
    virtual bool open() = 0;
    virtual bool readFixedInfo() = 0;
    virtual bool readVariableInfo(FrameBufferGeometry& geometry) = 0;
    // Writes back the variable information last read, with its rotate field
    // replaced.
    virtual bool writeRotate(std::uint32_t rotate) = 0;
    // The mapping of `length` bytes from offset 0, or nullptr.
    virtual void* map(std::size_t length) = 0;
    virtual void unmap(void* mapping, std::size_t length) = 0;
    virtual void close() = 0;
};

// The device for a new driver start: the simulated frame buffer when a
// simulated display is chosen, else the board's "/dev/fb0".
std::unique_ptr<FrameBufferDevice> makeFrameBufferDevice();

// Steps of the simulated device that can be made to fail, for tests of the
// driver's failure paths.
enum class FrameBufferStep { Open, FixedInfo, ReadVariableInfo, WriteVariableInfo, Map };
void failSimulatedFrameBuffer(FrameBufferStep step, bool fail);
void clearSimulatedFrameBufferFailures();

}  // namespace board
