#pragma once
// Chooses, at start-up, which display stands behind the renderer. The
// instrument's entry point leaves the default, the board's own display
// hardware; the simulator and the tests pick the simulated display and keep
// the returned handle to look at what the panel shows.
//
// The choice is made before the renderer is created and is not changed while
// a renderer runs.

#include <memory>

#include "board/DisplayHardware.h"
#include "board/SimulatedDisplay.h"

namespace board {

// Every renderer created from now on uses this new simulated display.
std::shared_ptr<SimulatedDisplay> useSimulatedDisplay();

// Back to the board's hardware (the default).
void useBoardDisplay();

// The simulated display chosen by useSimulatedDisplay(), or nullptr.
std::shared_ptr<SimulatedDisplay> simulatedDisplay();

// The display for a new renderer: the chosen simulated display, or a fresh
// connection to the board's hardware through "/dev/mem".
std::shared_ptr<DisplayHardware> makeDisplayHardware();

}  // namespace board
