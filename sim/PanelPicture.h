#pragma once
// What the panel shows, grabbed as a whole: the same picture as
// SimulatedDisplay::panelPixel, pixel for pixel, without taking the
// display's lock once per pixel (a window shows 480,000 of them sixty times
// a second).

#include <cstdint>
#include <vector>

#include "board/SimulatedDisplay.h"

class PanelPicture {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    // Fills `pixels` (kWidth x kHeight words 0x00RRGGBB, row by row).
    static void grab(const board::SimulatedDisplay& display, std::vector<std::uint32_t>& pixels);
};
