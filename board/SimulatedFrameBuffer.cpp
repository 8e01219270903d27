/*
 * Answers every frame buffer call from a shared simulated display instead of a device, and lets a
 * chosen step be made to fail. A call succeeds only after open() has, and the failure switches are
 * shared by all instances.
 */
#include "board/SimulatedFrameBuffer.h"

#include <atomic>
#include <utility>

#include "board/Display.h"
#include "board/LinuxFrameBuffer.h"

namespace board {
namespace {

// Must exceed the highest FrameBufferStep value, which indexes the table unchecked.
constexpr int kSteps = 5;
std::atomic<bool> failures[kSteps];

bool failing(FrameBufferStep step) { return failures[static_cast<int>(step)].load(); }

}  // namespace

SimulatedFrameBuffer::SimulatedFrameBuffer(std::shared_ptr<SimulatedDisplay> display)
    : display_(std::move(display)) {}

bool SimulatedFrameBuffer::open() {
    open_ = !failing(FrameBufferStep::Open);
    return open_;
}

bool SimulatedFrameBuffer::readFixedInfo() { return open_ && !failing(FrameBufferStep::FixedInfo); }

bool SimulatedFrameBuffer::readVariableInfo(FrameBufferGeometry& geometry) {
    if (!open_ || failing(FrameBufferStep::ReadVariableInfo)) return false;
    geometry.xres = kFrameWidth;
    geometry.yres = kFrameHeight;
    geometry.bitsPerPixel = 32;
    geometry.rotate = display_->rotated() ? 2u : 0u;
    return true;
}

bool SimulatedFrameBuffer::writeRotate(std::uint32_t rotate) {
    if (!open_ || failing(FrameBufferStep::WriteVariableInfo)) return false;
    display_->setRotated(rotate == 2);
    return true;
}

void* SimulatedFrameBuffer::map(std::size_t length) {
    // A longer mapping would run past frame A; a shorter one still gets the frame's start.
    if (!open_ || failing(FrameBufferStep::Map) || length > kFrameLength) return nullptr;
    return display_->mapRegion(DisplayRegion::FrameA);
}

void failSimulatedFrameBuffer(FrameBufferStep step, bool fail) { failures[static_cast<int>(step)] = fail; }

void clearSimulatedFrameBufferFailures() {
    for (auto& f : failures) f = false;
}

// The choice is made at each call, so the simulated display must exist before the device is made.
std::unique_ptr<FrameBufferDevice> makeFrameBufferDevice() {
    if (auto display = simulatedDisplay()) return std::make_unique<SimulatedFrameBuffer>(display);
    return std::make_unique<LinuxFrameBuffer>();
}

}  // namespace board
