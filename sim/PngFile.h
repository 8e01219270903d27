#pragma once
// A picture as pixel words 0x00RRGGBB, read from and written to PNG files:
// the window's pictures, and what the tests read back.

#include <cstdint>
#include <string>
#include <vector>

struct PngFile {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // row by row

    bool read(const std::string& path);
    // On failure reports on the error stream and returns false.
    bool write(const std::string& path) const;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Red + green + blue of a pixel word.
int brightness(std::uint32_t pixel);
