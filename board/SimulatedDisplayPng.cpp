// The simulated display's PNG pictures, apart from the rest of it: the PNG
// writer (and libpng) is linked only into what takes pictures, the simulator
// and the tests, never into the board's product, which carries the simulated
// display only as the seam's other choice.
#include "board/PixelPng.h"
#include "board/SimulatedDisplay.h"

namespace board {

bool SimulatedDisplay::writePng(const std::string& path) const {
    std::vector<std::uint32_t> picture;
    panelPicture(picture);
    return writePixelPng(path, kFrameWidth, kFrameHeight, picture);
}

}  // namespace board
