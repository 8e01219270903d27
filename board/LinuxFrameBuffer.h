/*
 * Declares the ioctl and mmap form of the frame-buffer device, which owns its descriptor and
 * closes it on destruction.
 */
#pragma once
// The board's frame-buffer device, "/dev/fb0" (through the board root).

#include <linux/fb.h>

#include "board/FrameBuffer.h"

namespace board {

class LinuxFrameBuffer : public FrameBufferDevice {
public:
    ~LinuxFrameBuffer() override;
    bool open() override;
    bool readFixedInfo() override;
    bool readVariableInfo(FrameBufferGeometry& geometry) override;
    bool writeRotate(std::uint32_t rotate) override;
    void* map(std::size_t length) override;
    void unmap(void* mapping, std::size_t length) override;
    void close() override;

private:
    int fd_ = -1;
    // Filled by readVariableInfo and sent back by writeRotate, so fields that FrameBufferGeometry
    // leaves out survive the round trip.
    fb_var_screeninfo variable_{};
};

}  // namespace board
