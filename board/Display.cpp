/*
 * Keeps one process-wide handle that decides what makeDisplayHardware gives out: the chosen
 * simulated display, shared by its callers, or a new BoardDisplay on each call while the handle is
 * empty. The handle has no lock, so a choice must not overlap with other calls.
 */
#include "board/Display.h"

#include "board/BoardDisplay.h"

namespace board {
namespace {

std::shared_ptr<SimulatedDisplay>& chosen() {
    static std::shared_ptr<SimulatedDisplay> display;
    return display;
}

}  // namespace

std::uint32_t physicalAddress(DisplayRegion region) {
    switch (region) {
        case DisplayRegion::FrameA: return kFrameA;
        case DisplayRegion::FrameB: return kFrameB;
        case DisplayRegion::OffScreen: break;
    }
    return kOffScreen;
}

std::size_t regionLength(DisplayRegion region) {
    return region == DisplayRegion::OffScreen ? kOffScreenLength : kFrameLength;
}

std::shared_ptr<SimulatedDisplay> useSimulatedDisplay() {
    chosen() = std::make_shared<SimulatedDisplay>();
    return chosen();
}

// Drops only this handle; a renderer that already holds the simulated display keeps it alive.
void useBoardDisplay() { chosen().reset(); }

std::shared_ptr<SimulatedDisplay> simulatedDisplay() { return chosen(); }

std::shared_ptr<DisplayHardware> makeDisplayHardware() {
    if (chosen()) return chosen();
    return std::make_shared<BoardDisplay>();
}

}  // namespace board
