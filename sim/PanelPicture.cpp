#include "sim/PanelPicture.h"

void PanelPicture::grab(const board::SimulatedDisplay& display, std::vector<std::uint32_t>& pixels) {
    pixels.resize(static_cast<std::size_t>(kWidth) * kHeight);
    const board::DisplayRegion region =
        display.shownFrame() == board::LcdFrame::A ? board::DisplayRegion::FrameA : board::DisplayRegion::FrameB;
    const bool enlarged = display.scaled();
    const bool turned = display.rotated();
    std::size_t k = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Turned by 180 degrees, the panel's top left shows the frame's
            // bottom right.
            const int fx = turned ? kWidth - 1 - x : x;
            const int fy = turned ? kHeight - 1 - y : y;
            pixels[k++] = enlarged ? display.pixel(region, fx / 8, fy / 8) : display.pixel(region, fx, fy);
        }
    }
}
