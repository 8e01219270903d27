#include "sim/PanelPicture.h"

void PanelPicture::grab(const board::SimulatedDisplay& display, std::vector<std::uint32_t>& pixels) {
    pixels.resize(static_cast<std::size_t>(kWidth) * kHeight);
    const board::DisplayRegion region =
        display.shownFrame() == board::LcdFrame::A ? board::DisplayRegion::FrameA : board::DisplayRegion::FrameB;
    const bool enlarged = display.scaled();
    std::size_t k = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels[k++] = enlarged ? display.pixel(region, x / 8, y / 8) : display.pixel(region, x, y);
}
