#pragma once
// A PNG file read back as pixel words 0x00RRGGBB.

#include <cstdint>
#include <string>
#include <vector>

struct PngPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    bool read(const std::string& path);
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Red + green + blue of a pixel word.
int brightness(std::uint32_t pixel);
