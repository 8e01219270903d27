#pragma once
// The frame buffer of the simulated display: its frame A, 800 x 600 pixel
// words; the rotate field turns the simulated panel.

#include <memory>

#include "board/FrameBuffer.h"
#include "board/SimulatedDisplay.h"

namespace board {

class SimulatedFrameBuffer : public FrameBufferDevice {
public:
    explicit SimulatedFrameBuffer(std::shared_ptr<SimulatedDisplay> display);
    bool open() override;
    bool readFixedInfo() override;
    bool readVariableInfo(FrameBufferGeometry& geometry) override;
    bool writeRotate(std::uint32_t rotate) override;
    void* map(std::size_t length) override;
    void unmap(void*, std::size_t) override {}
    void close() override { open_ = false; }

private:
    std::shared_ptr<SimulatedDisplay> display_;
    bool open_ = false;
};

}  // namespace board
