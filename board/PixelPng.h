#pragma once
// Writes pixel words 0x00RRGGBB as an RGB PNG file: the simulated display's
// panel pictures, and the simulator's window pictures.

#include <cstdint>
#include <string>
#include <vector>

namespace board {

// `pixels` holds width x height words, row by row. On failure reports on the
// error stream and returns false.
bool writePixelPng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels);

}  // namespace board
