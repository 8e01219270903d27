#include "sim/PanelPicture.h"

#include <algorithm>

void PanelPicture::grab(const board::SimulatedDisplay& display, std::vector<std::uint32_t>& pixels) {
    pixels.resize(static_cast<std::size_t>(kWidth) * kHeight);
    const board::DisplayRegion region =
        display.shownFrame() == board::LcdFrame::A ? board::DisplayRegion::FrameA : board::DisplayRegion::FrameB;
    const bool enlarged = display.scaled();
    const bool turned = display.rotated();
    // Turned by 180 degrees, the panel's top left shows the frame's bottom
    // right.
    auto source = [turned](int x, int y) { return turned ? std::pair{kWidth - 1 - x, kHeight - 1 - y} : std::pair{x, y}; };
    if (!enlarged) {
        std::size_t k = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const auto [fx, fy] = source(x, y);
                pixels[k++] = display.pixel(region, fx, fy);
            }
        return;
    }
    // Enlarged eight times: one read per cell, the first line of each row of
    // cells built pixel by pixel and copied to the seven below it.
    for (int y = 0; y < kHeight; y += 8) {
        std::uint32_t* line = pixels.data() + static_cast<std::size_t>(y) * kWidth;
        for (int x = 0; x < kWidth; x += 8) {
            const auto [fx, fy] = source(x, y);
            std::fill(line + x, line + x + 8, display.pixel(region, fx / 8, fy / 8));
        }
        for (int r = 1; r < 8; ++r) std::copy(line, line + kWidth, line + static_cast<std::size_t>(r) * kWidth);
    }
}
