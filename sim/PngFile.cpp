/*
 * Turns PNG files into pixel words 0x00RRGGBB and back. Reading goes through libpng's simplified
 * API, writing is left to board::writePixelPng, and brightness() adds up a word's three channels,
 * 0 to 765.
 */
#include "sim/PngFile.h"

#include <png.h>

#include <cstring>

#include "board/PixelPng.h"

bool PngFile::read(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
    // Has libpng deliver three bytes a pixel whatever the file holds, so pixel 2 starts at rgb[6].
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return false;
    }
    // Set only after a whole decode: a failed read leaves the earlier picture.
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    pixels.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint32_t>(rgb[3 * i]) << 16 | static_cast<std::uint32_t>(rgb[3 * i + 1]) << 8 |
                    rgb[3 * i + 2];
    return true;
}

bool PngFile::write(const std::string& path) const { return board::writePixelPng(path, width, height, pixels); }

int brightness(std::uint32_t pixel) {
    return static_cast<int>((pixel >> 16) & 0xFF) + static_cast<int>((pixel >> 8) & 0xFF) +
           static_cast<int>(pixel & 0xFF);
}
